# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the build scripts from the top of the clone: every compile goes
# through ccache, whose cache stays in the user's cache folder, outside the
# clone. Paths are hashed relative to the clone, so a clone in another folder
# reuses what an earlier one compiled.
export CCACHE_DIR="${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/ccache}"
CCACHE_BASEDIR="$(pwd -P)"
export CCACHE_BASEDIR
export CCACHE_NOHASHDIR=1
compiler_launcher=()
if command -v ccache >/dev/null; then
    compiler_launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
