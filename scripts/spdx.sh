#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The licence line at the top of every source file, build file and script:
#   C++:               // SPDX-License-Identifier: GPL-3.0-or-later   (first line)
#   CMake, shell, Perl: # SPDX-License-Identifier: GPL-3.0-or-later   (first line,
#                       or the second after a "#!" line)
# "spdx.sh check" lists the files without it (exit status 1 if any);
# "spdx.sh add" puts it into them.
set -euo pipefail
cd "$(dirname "$0")/.."
readonly licence="SPDX-License-Identifier: GPL-3.0-or-later"

# The comment form of a file's licence line; nothing for files without one.
comment_of() {
    case "$1" in
    *.cpp | *.h) echo "// $licence" ;;
    *.sh | *.pl | *CMakeLists.txt | *.cmake | *.bash-completion | .ci/run) echo "# $licence" ;;
    esac
}

# The line number the licence line belongs on.
line_of() {
    if head -n 1 "$1" | grep -q '^#!'; then echo 2; else echo 1; fi
}

mode="${1:-check}"
missing=0
while IFS= read -r file; do
    line=$(comment_of "$file")
    [ -n "$line" ] || continue
    at=$(line_of "$file")
    [ "$(sed -n "${at}p" "$file")" = "$line" ] && continue
    if [ "$mode" = add ]; then
        if [ "$at" -eq 1 ]; then
            sed -i "1i $line" "$file"
        else
            sed -i "1a $line" "$file"
        fi
    else
        echo "$file"
        missing=1
    fi
done < <(git ls-files)
exit "$missing"
