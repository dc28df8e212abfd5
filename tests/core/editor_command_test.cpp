// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop_entry.h"
#include "editor_command.h"
#include "key_file.h"
#include "temp_dir.h"
#include "text_editor_lookup.h"

#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>

namespace {

using extapps::DesktopEnvironment;
using extapps::ExpandDesktopExec;
using extapps::FallbackTextEditor;
using extapps::LaunchRequest;
using testsupport::TempDir;

using Words = std::optional<std::vector<std::string>>;

TEST(DesktopExec, FieldCodesQuotesAndEscapes) {
    // The file name holds a blank, a semicolon and "$(": it must appear as one unchanged word, so
    // substituted text is never split or re-read.
    const std::string file = "/nc/a b;$(x).NC";
    const std::pair<const char*, Words> cases[] = {
        {"gedit %U", Words({"gedit", file})},
        {"kate -b %f", Words({"kate", "-b", file})},
        {"gedit", Words({"gedit", file})}, // no file code: the file is appended
        {"ed %i %c %k %F", Words({"ed", file})},
        {"ed --file=%f", Words({"ed", "--file=" + file})},
        {"ed 100%% %f %u", Words({"ed", "100%", file, file})},
        {"\"/opt/My Editor/ed\"  %f", Words({"/opt/My Editor/ed", file})},
        {"ed \"a \\\"q\\\" \\$x \\`y\\` \\\\\" %f", Words({"ed", "a \"q\" $x `y` \\", file})},
        {"ed \"\" %f", Words({"ed", "", file})},
        {"ed\t-n %f", Words({"ed", "-n", file})},
        {"ed \"open %f", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
    };
    for (const auto& [exec, words] : cases) {
        EXPECT_EQ(ExpandDesktopExec(exec, file), words) << exec;
    }
}

// Blanks around '=' are dropped and "\s" becomes a space. When a key repeats, the first value
// counts ("my ed %f", not "second"). Keys under another group header, such as Hidden here, are not
// read.
TEST(DesktopEntry, ReadsOnlyTheDesktopEntryGroup) {
    const auto entry = extapps::ParseDesktopEntry("# comment\n"
                                                  "[Desktop Entry]\n"
                                                  "Type = Application\n"
                                                  "Exec=my\\sed %f\n"
                                                  "TryExec=my\n"
                                                  "Terminal=true\n"
                                                  "Exec=second\n"
                                                  "[Desktop Action new]\n"
                                                  "Hidden=true\n"
                                                  "Exec=other\n");
    EXPECT_EQ(entry.Type, "Application");
    EXPECT_EQ(entry.Exec, "my ed %f");
    EXPECT_EQ(entry.TryExec, "my");
    EXPECT_TRUE(entry.Terminal);
    EXPECT_FALSE(entry.Hidden);
    // CRLF line ends are accepted. "\\\\" decodes to one backslash followed by a plain 'n', "\\t"
    // decodes to a tab, and the unknown escape "\\q" is kept as written.
    EXPECT_EQ(extapps::KeyFileGroup("[A]\r\nk=\\\\n\\t\\q\r\n", "A").at("k"), "\\n\t\\q");
}

TEST(DesktopEnvironment, VariablesWithTheirDefaults) {
    // Builds an environment from a fixed map. An unset variable reads as "", so unset and empty
    // cannot be told apart.
    const auto from = [](std::map<std::string, std::string> variables) {
        return extapps::DesktopEnvironmentFrom([&](std::string_view name) {
            const auto found = variables.find(std::string(name));
            return found == variables.end() ? std::string() : found->second;
        });
    };
    // With only HOME set, the config and data homes are derived from it and the remaining folders
    // take fixed defaults.
    const auto defaults = from({{"HOME", "/home/op"}});
    EXPECT_EQ(defaults.ConfigHome, "/home/op/.config");
    EXPECT_EQ(defaults.ConfigDirs, (std::vector<std::string>{"/etc/xdg"}));
    EXPECT_EQ(defaults.DataHome, "/home/op/.local/share");
    EXPECT_EQ(defaults.DataDirs, (std::vector<std::string>{"/usr/local/share", "/usr/share"}));
    EXPECT_TRUE(defaults.CurrentDesktops.empty());
    EXPECT_EQ(defaults.SearchPath,
              (std::vector<std::string>{"/usr/local/bin", "/usr/bin", "/bin"}));

    // A relative XDG_CONFIG_HOME is ignored in favour of the HOME default. Empty and relative
    // entries are dropped from the data dirs ("/a::rel:/b" gives /a and /b). Desktop names are
    // split on ':' and lower-cased. From PATH, empty entries, "." and the relative "bin" all go,
    // leaving only "/usr/bin".
    const auto set = from({{"HOME", "/home/op"},
                           {"XDG_CONFIG_HOME", "relative/cfg"},
                           {"XDG_DATA_HOME", "/data"},
                           {"XDG_DATA_DIRS", "/a::rel:/b"},
                           {"XDG_CURRENT_DESKTOP", "ubuntu:GNOME"},
                           {"PATH", ":.:/usr/bin:bin:"}});
    EXPECT_EQ(set.ConfigHome, "/home/op/.config"); // relative: ignored
    EXPECT_EQ(set.DataHome, "/data");
    EXPECT_EQ(set.DataDirs, (std::vector<std::string>{"/a", "/b"}));
    EXPECT_EQ(set.CurrentDesktops, (std::vector<std::string>{"ubuntu", "gnome"}));
    EXPECT_EQ(set.SearchPath, (std::vector<std::string>{"/usr/bin"})); // never the working folder
}

// A desktop in a folder: config, data and bin folders the test fills.
class FakeDesktop : public ::testing::Test {
  protected:
    // Every config, data and program folder points inside the temporary folder, so nothing from
    // the real user's setup reaches the lookup.
    FakeDesktop() {
        m_environment.ConfigHome = m_dir.File("config");
        m_environment.ConfigDirs = {m_dir.File("etc-xdg")};
        m_environment.DataHome = m_dir.File("data-home");
        m_environment.DataDirs = {m_dir.File("share")};
        m_environment.SearchPath = {m_dir.File("bin"), m_dir.File("bin2")};
    }

    // Writes a shell script and marks it 0755 so the lookup treats it as a runnable program, then
    // returns its full path.
    std::string Program(const std::string& path) const {
        const std::string written = m_dir.Write(path, "#!/bin/sh\n");
        ::chmod(written.c_str(), 0755);
        return written;
    }

    // Writes a minimal application entry. The extra text follows the Exec line, so it can add keys
    // such as Terminal, Hidden or TryExec.
    void Application(const std::string& path, const std::string& exec,
                     const std::string& extra = "") const {
        m_dir.Write(path, "[Desktop Entry]\nType=Application\nName=E\nExec=" + exec + "\n" + extra);
    }

    std::optional<LaunchRequest> Fallback() const {
        return FallbackTextEditor(m_environment, kFile);
    }

    static constexpr const char* kFile = "/nc/O1000.NC";
    TempDir m_dir;
    DesktopEnvironment m_environment;
};

// The default entry's program is found in the second search folder, and "%U" becomes the file. The
// trailing ';' and the line for another MIME type are tolerated. gedit is installed too but loses
// to the default association.
TEST_F(FakeDesktop, DefaultApplicationForTextPlain) {
    const std::string editor = Program("bin2/fancy-edit");
    Program("bin/gedit");
    Application("share/applications/fancy.desktop", "fancy-edit --new-window %U");
    m_dir.Write("config/mimeapps.list",
                "[Default Applications]\ntext/x-c=other.desktop\ntext/plain=fancy.desktop;\n");
    EXPECT_EQ(Fallback(), (LaunchRequest{editor, {"--new-window", kFile}}));
}

// Each earlier default is unusable for a different reason: its file is missing, it needs a
// terminal, it is Hidden, its TryExec program is not on the path, it is a Link rather than an
// Application, or its Exec program is missing. The list under ConfigHome is read before the one in
// ConfigDirs.
TEST_F(FakeDesktop, UnusableDefaultsAreSkippedInPriorityOrder) {
    Program("bin/gedit");
    const std::string good = Program("bin/good");
    Application("share/applications/vim.desktop", "good %F", "Terminal=true\n");
    Application("share/applications/hidden.desktop", "good %F", "Hidden=true\n");
    Application("share/applications/tryexec.desktop", "good %F", "TryExec=not-installed\n");
    Application("share/applications/noprog.desktop", "not-installed %F");
    m_dir.Write("share/applications/link.desktop", "[Desktop Entry]\nType=Link\nExec=good %F\n");
    Application("share/applications/good.desktop", "good --from-etc %f");
    Application("data-home/applications/good.desktop", "good --from-home %f");
    m_dir.Write(
        "config/mimeapps.list",
        "[Default Applications]\n"
        "text/plain=missing.desktop;vim.desktop;hidden.desktop;tryexec.desktop;link.desktop\n");
    m_dir.Write("etc-xdg/mimeapps.list", "[Default Applications]\n"
                                         "text/plain=noprog.desktop;good.desktop\n");
    // A user's own entry overrides the system's one of the same id.
    EXPECT_EQ(Fallback(), (LaunchRequest{good, {"--from-home", kFile}}));
}

// With "kde" as the current desktop, kde-mimeapps.list is read before mimeapps.list. The id
// "kde4-kate.desktop" resolves to the file kde4/kate.desktop in a subfolder of applications.
TEST_F(FakeDesktop, DesktopSpecificListComesFirst) {
    const std::string kate = Program("bin/kate");
    Program("bin/gedit");
    Application("share/applications/kde4/kate.desktop", "kate -b %U");
    Application("share/applications/gedit.desktop", "gedit %U");
    m_dir.Write("config/mimeapps.list", "[Default Applications]\ntext/plain=gedit.desktop\n");
    m_dir.Write("config/kde-mimeapps.list",
                "[Default Applications]\ntext/plain=kde4-kate.desktop\n");
    m_environment.CurrentDesktops = {"kde"};
    EXPECT_EQ(Fallback(), (LaunchRequest{kate, {"-b", kFile}}));
}

// With no default set, mimeinfo.cache order decides. Removed Associations in the user's list drops
// an entry from the cache. Added Associations brings one back even while another entry is removed.
TEST_F(FakeDesktop, AssociationsAndCacheWhenNoDefault) {
    const std::string mousepad = Program("bin/mousepad");
    const std::string xed = Program("bin/xed");
    Application("share/applications/mousepad.desktop", "mousepad %F");
    Application("share/applications/xed.desktop", "xed %U");
    m_dir.Write("share/applications/mimeinfo.cache",
                "[MIME Cache]\ntext/plain=mousepad.desktop;xed.desktop;\n");
    EXPECT_EQ(Fallback(), (LaunchRequest{mousepad, {kFile}}));

    m_dir.Write("config/mimeapps.list", "[Removed Associations]\ntext/plain=mousepad.desktop;\n");
    EXPECT_EQ(Fallback(), (LaunchRequest{xed, {kFile}}));

    m_dir.Write("config/mimeapps.list", "[Added Associations]\ntext/plain=mousepad.desktop;\n"
                                        "[Removed Associations]\ntext/plain=xed.desktop;\n");
    EXPECT_EQ(Fallback(), (LaunchRequest{mousepad, {kFile}}));
}

// With no association at all, the lookup walks a built-in list of common editors. The earlier
// editor in that list wins even when it sits in a later search folder.
TEST_F(FakeDesktop, FirstCommonEditorOnThePathWithoutAnyAssociation) {
    EXPECT_EQ(Fallback(), std::nullopt);
    const std::string kwrite = Program("bin/kwrite");
    EXPECT_EQ(Fallback(), (LaunchRequest{kwrite, {kFile}}));
    const std::string gedit = Program("bin2/gedit"); // earlier in the list of editors
    EXPECT_EQ(Fallback(), (LaunchRequest{gedit, {kFile}}));
    // Written without the chmod that Program applies, so this file does not replace gedit.
    m_dir.Write("bin/gnome-text-editor", "not executable");
    EXPECT_EQ(Fallback(), (LaunchRequest{gedit, {kFile}}));
}

// A configured editor that names an existing file is used whole, even with a blank in its name and
// without execute bits. An empty setting, a missing file or a folder all fall back to the desktop
// lookup.
TEST_F(FakeDesktop, EditorSettingWinsWhenItNamesAFile) {
    const std::string gedit = Program("bin/gedit");
    const std::string configured = m_dir.Write("tools/my editor", "");
    EXPECT_EQ(extapps::EditorLaunch(configured, kFile, m_environment),
              (LaunchRequest{configured, {kFile}}));
    for (const std::string& editApp :
         {std::string(), m_dir.File("tools/deleted"), m_dir.File("tools")}) {
        EXPECT_EQ(extapps::EditorLaunch(editApp, kFile, m_environment),
                  (LaunchRequest{gedit, {kFile}}))
            << editApp;
    }
}

// Two selected rows are refused and leave SelectedName untouched. One row sets SelectedName to the
// bare row name, yet the launch gets the name joined to CurrentDir. Without any editor the result
// is NoEditorFound.
TEST_F(FakeDesktop, EditCommandNeedsOneRowAndAnEditor) {
    app::MainState state;
    state.CurrentDir = "/nc";
    state.SelectedName = "kept";
    EXPECT_TRUE(std::holds_alternative<extapps::SelectionRefused>(
        extapps::EditSelectedFile(state, {"a", "b"}, m_environment)));
    EXPECT_EQ(state.SelectedName, "kept");
    EXPECT_TRUE(std::holds_alternative<extapps::NoEditorFound>(
        extapps::EditSelectedFile(state, {"O1000.NC"}, m_environment)));
    EXPECT_EQ(state.SelectedName, "O1000.NC");
    const std::string gedit = Program("bin/gedit");
    EXPECT_EQ(
        std::get<LaunchRequest>(extapps::EditSelectedFile(state, {"O1000.NC"}, m_environment)),
        (LaunchRequest{gedit, {kFile}}));
}

} // namespace
