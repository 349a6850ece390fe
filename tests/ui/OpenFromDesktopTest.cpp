// Opening a script from the desktop: a file named on the command line is read at start as
// Read reads it; a file dropped on the window is read the same way once the questions about
// unsaved work are settled; --help, --version and a wrong command line need no window.
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "CommandLine.h"
#include "OknoFixture.h"
#include "Texts.h"

namespace fs = std::filesystem;

namespace {

struct LineCase {
    const char* name;
    QStringList args;
    TCommandLine::Action action;
    QString file;
    bool userSettings = false;
    friend void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }
};

class CommandLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLine, IsUnderstood) {
    const auto& c = GetParam();
    const TCommandLine line = ParseCommandLine(c.args);
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.file, c.file);
    EXPECT_EQ(line.error.isEmpty(), c.action != TCommandLine::Action::Usage);
    EXPECT_EQ(line.userSettings, c.userSettings);
}

using A = TCommandLine::Action;
INSTANTIATE_TEST_SUITE_P(
    OpenFromDesktop, CommandLine,
    ::testing::Values(LineCase{"Nothing", {}, A::Run, {}},
                      LineCase{"AScript", {QStringLiteral("skrypty/łódź.txt")}, A::Run, QStringLiteral("skrypty/łódź.txt")},
                      LineCase{"Help", {"--help"}, A::Help, {}}, LineCase{"ShortHelp", {"a.txt", "-h"}, A::Help, {}},
                      LineCase{"Version", {"--version"}, A::Version, {}},
                      LineCase{"UnknownOption", {"--nowy"}, A::Usage, {}},
                      LineCase{"TwoFiles", {"a.txt", "b.txt"}, A::Usage, {}},
                      LineCase{"AFileNamedLikeAnOption", {"--", "-a.txt"}, A::Run, "-a.txt"},
                      LineCase{"FromTheMenu", {"--user-settings", "a.txt"}, A::Run, "a.txt", true},
                      LineCase{"FromTheMenuNoFile", {"--user-settings"}, A::Run, {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The program itself, with no display at all: it answers and ends without a window.
TEST(EditorProgram, AnswersItsOptionsWithoutAWindow) {
    struct Run {
        QStringList args;
        int code;
        QString out;
        QString err;
    };
    const Run runs[] = {
        {{"--version"}, 0, QStringLiteral("daro-editor " DARO_VERSION "\n"), {}},
        {{"--help"}, 0, UsageText(), {}},
        {{"--nowy"}, 2, {}, QStringLiteral("daro-editor: nieznana opcja: --nowy\n") + UsageText()},
        {{"a.txt", "b.txt"}, 2, {}, QStringLiteral("daro-editor: podaj najwyżej jeden plik\n") + UsageText()},
    };
    for (const Run& r : runs) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));  // would fail, were it used
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(DARO_EDITOR_EXE), r.args);
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), r.code) << r.args.join(' ').toStdString();
        EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()), r.out);
        EXPECT_EQ(QString::fromUtf8(p.readAllStandardError()), r.err);
    }
}

const std::string kScript = CrLf({"[Title]", "[Options]", "[Language]", "[Level]", "Name=Alfa", "Level=data\\alfa,1"});

class OpenFromDesktop : public OknoFixture {
public:
    // The start the program makes, with the command line's file.
    void StartWith(const QString& file) { AtStart(*w, file); }

    // Drags the file over the widget and drops it there, as a file manager does.
    static void Drop(QWidget* target, const QString& file) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file)});
        data.setText(QUrl::fromLocalFile(file).toString());
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        ASSERT_TRUE(enter.isAccepted()) << "the window takes the file";
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        ASSERT_TRUE(drop.isAccepted());
        QCoreApplication::processEvents();
    }
};

TEST_F(OpenFromDesktop, AScriptNamedAtStartIsReadAsReadReadsIt) {
    StartWith(QString::fromStdString(dir.Write("start.txt", kScript)));
    EXPECT_TRUE(prompts.shown.empty());
    ASSERT_EQ(w->Script->Levels.Items.Count(), 1u);
    EXPECT_EQ(ComboTexts(Levels()), QStringList{"Alfa"});
    EXPECT_EQ(Memo()->toPlainText(), QStringLiteral("[Title]\n[Options]\n[Language]\n[Level]\nName=Alfa\nLevel=data\\alfa,1"));
    EXPECT_FALSE(w->Session->IsChanged());
}

TEST_F(OpenFromDesktop, AMissingFileOrANonScriptGivesTheUsualBoxAndTheEmptyEditor) {
    StartWith(QString::fromStdString(dir.File("brak.txt")));
    StartWith(QString::fromStdString(dir.Write("inny.txt", "zwykły tekst\r\n")));
    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_EQ(prompts.shown[0].kind, Kind::ErrorReport);
    EXPECT_TRUE(prompts.shown[0].text.startsWith(QStringLiteral("Cannot open file "))) << prompts.shown[0].text.toStdString();
    EXPECT_EQ(prompts.shown[1].kind, Kind::Error);
    EXPECT_EQ(prompts.shown[1].text, QStringLiteral("Nieprawidłowy plik skryptu !"));
    EXPECT_TRUE(w->Script->Levels.Items.Empty());
    EXPECT_TRUE(Memo()->toPlainText().isEmpty());
    EXPECT_TRUE(w->isVisible());
}

TEST_F(OpenFromDesktop, AFileDroppedOnTheWindowOrOnAMemoIsRead) {
    Drop(w.get(), QString::fromStdString(dir.Write("upuszczony.txt", kScript)));
    EXPECT_EQ(ComboTexts(Levels()), QStringList{"Alfa"});

    Click("SpeedButton2");  // unsaved now
    prompts.choices.push_back(TAnswer::Cancel);
    Drop(Memo()->viewport(), QString::fromStdString(dir.File("upuszczony.txt")));
    EXPECT_EQ(prompts.Texts(Kind::YesNoCancel), std::vector<QString>{QStringLiteral("Zapisać zmiany w skrypcie ?")});
    EXPECT_EQ(w->Script->Levels.Items.Count(), 2u) << "called off, nothing was read";
    EXPECT_EQ(Memo()->toPlainText().count(u'\n'), 5) << "the memo took no text from the drop";

    prompts.choices.push_back(TAnswer::No);
    Drop(Edit("edLevelName"), QString::fromStdString(dir.File("upuszczony.txt")));
    EXPECT_EQ(w->Script->Levels.Items.Count(), 1u);
    EXPECT_FALSE(w->Session->IsChanged());
}

TEST_F(OpenFromDesktop, TwoFilesOrAWebAddressAreNotTaken) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(dir.Write("a.txt", kScript))),
                  QUrl::fromLocalFile(QString::fromStdString(dir.Write("b.txt", kScript)))});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.get(), &enter);
    EXPECT_FALSE(enter.isAccepted());
    data.setUrls({QUrl(QStringLiteral("https://example.invalid/script.txt"))});
    QDragEnterEvent web(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.get(), &web);
    EXPECT_FALSE(web.isAccepted());
}

// Started from the desktop entry or the Start menu (--user-settings), the editor keeps
// opcje.dat in the user's own data folder, made when missing; from a terminal, in the
// folder it was started from. The real program, started both ways.
class SettingsFolder : public ::testing::Test {
public:
    TempDir started;  // where the program is started from
    TempDir user;     // the user's data folder's parent
    QString UserFolder() const { return QString::fromStdString((user.Path() / "daro-editor").string()); }

    // Starts the editor and waits for its settings file, then ends it.
    void StartAndWaitFor(const QStringList& args, const QString& settings) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
#ifdef _WIN32
        env.insert(QStringLiteral("APPDATA"), QString::fromStdString(user.Path().string()));
#else
        env.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(user.Path().string()));
#endif
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(QString::fromStdString(started.Path().string()));
        p.start(QStringLiteral(DARO_EDITOR_EXE), args);
        ASSERT_TRUE(p.waitForStarted(30000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(settings); }, 60000)) << settings.toStdString();
        p.kill();
        p.waitForFinished(30000);
    }
};

TEST_F(SettingsFolder, IsTheUsersOwnFromTheMenuAndTheStartFolderFromATerminal) {
    StartAndWaitFor({QStringLiteral("--user-settings")}, UserFolder() + QStringLiteral("/opcje.dat"));
    EXPECT_FALSE(fs::exists(started.Path() / "opcje.dat")) << "nothing in the folder it was started from";

    StartAndWaitFor({}, QString::fromStdString((started.Path() / "opcje.dat").string()));
}

// The folder the editor names is the one Qt names for its data, where the recovery copies
// live as well.
TEST(SettingsFolderPath, IsQtsApplicationDataFolder) {
#ifdef _WIN32
    // Qt asks Windows for the roaming folder itself, so the user's own one is compared.
    EXPECT_EQ(QDir::cleanPath(PathText(UserDataFolder())).toLower(),
              QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).toLower());
#else
    TempDir user;
    const char* variable = "XDG_DATA_HOME";
    const QByteArray old = qgetenv(variable);
    qputenv(variable, QByteArray::fromStdString(user.Path().string()));
    EXPECT_EQ(QDir::cleanPath(PathText(UserDataFolder())),
              QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)));
    qputenv(variable, old);
#endif
}

// The start from the menu moves to that folder, making it, and takes the script named
// from where the program was started.
TEST(SettingsFolderPath, TheMenusStartMovesThereWithTheScriptNamedWhole) {
    TempDir started, user;
#ifdef _WIN32
    const char* variable = "APPDATA";
#else
    const char* variable = "XDG_DATA_HOME";
#endif
    const QByteArray old = qgetenv(variable);
    const std::string oldDir = GetCurrentDir(), oldStart = StartDir;
    qputenv(variable, QByteArray::fromStdString(user.Path().string()));
    SetCurrentDir(started.Path().string());
    QString file = QStringLiteral("skrypt.txt");
    EXPECT_TRUE(UseUserSettings(file).isEmpty());
    const fs::path folder = user.Path() / "daro-editor";
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::equivalent(GetCurrentDir(), folder));
    EXPECT_TRUE(fs::equivalent(StartDir, folder));
    EXPECT_EQ(QDir::cleanPath(file), QDir::cleanPath(QString::fromStdString((started.Path() / "skrypt.txt").string())));
    SetCurrentDir(oldDir);
    StartDir = oldStart;
    qputenv(variable, old);
}

}  // namespace
