// The pictures of docs/, taken from the real main window as a designer sees it: the window
// made as app/main.cpp makes it (the program's own message boxes, Qt's Polish texts), on
// the platform the program runs on (scripts/screenshots.sh gives it xcb on Xvfb), driven
// to each state by keys and clicks, and grabbed with QWidget::grab(). Only the file
// dialogs are stand-ins: they answer with the file each picture needs.
//
//   daro_screenshots FIXTURES WORK OUT [NAME...]
//
// FIXTURES is tests/fixtures/screenshots; WORK an empty folder, the designer's folder of
// the pictures (its path shows in some of them); OUT where NAME.png is written. With no
// NAME every picture is taken but main-window-200, which needs QT_SCALE_FACTOR=2.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCompleter>
#include <QCursor>
#include <QEventLoop>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QTreeWidget>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Application.h"
#include "CommandLine.h"
#include "FileChoosers.h"
#include "FileSystem.h"
#include "Prompts.h"
#include "TFileBar.h"
#include "TForms.h"
#include "TGlobalsPage.h"
#include "TLevelsPage.h"
#include "TOkno.h"
#include "TOpcje.h"
#include "TSourcePage.h"
#include "TfrInne.h"
#include "TfrLayer.h"
#include "TfrPliki.h"
#include "TfrZmiany.h"
#include "WavWriter.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void Fail(const QString& what) {
    std::fprintf(stderr, "daro_screenshots: %s\n", what.toLocal8Bit().constData());
    std::fflush(stderr);
    std::_Exit(1);
}

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) Fail(QStringLiteral("cannot read %1").arg(QString::fromStdString(file.string())));
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The script's lines as the file holds them, without their CR LF.
std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::istringstream in(bytes);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string CrLf(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += line + "\r\n";
    return text;
}

// Answers the open and save dialogs with the file the picture needs, as the user would
// have chosen it.
class TChosenFiles : public IFileChoosers {
public:
    std::deque<QString> saveAnswers;

    std::optional<QString> OpenFile(QWidget*, const QString&) override { return std::nullopt; }
    std::optional<QString> SaveFile(QWidget*, const QString&) override {
        if (saveAnswers.empty()) return std::nullopt;
        QString answer = saveAnswers.front();
        saveAnswers.pop_front();
        return answer;
    }
};

// The designer's folder, made afresh from the fixture: the settings (relative
// directories: edytor, audio, skrypty), the level files, the tracks, the language files,
// the script and a script of 5,000 levels made from its levels. Some files the large
// script names are missing or broken, for the file check.
class TFolder {
public:
    TFolder(const fs::path& fixtures, const fs::path& work) : work_(work) {
        const std::string script = ReadBytes(fixtures / "script.txt");
        WriteBytes(Script(), script);
        // An older save of the script, which Save asks before replacing.
        WriteBytes(work_ / "skrypty" / "wynik.txt", script);
        WriteBytes(ChangingScript(), script);
        WriteBytes(LargeScript(), CrLf(Large(Lines(script))));
        // The first two languages are there; the third is missing.
        for (const char* language : {"english.txt", "polski.txt"})
            WriteBytes(work_ / "skrypty" / language, "Start\r\n");
        for (unsigned track = 1; track <= 50; ++track) {
            char name[16];
            std::snprintf(name, sizeof name, "%03u.wav", track);
            const fs::path file = work_ / "audio" / name;
            fs::create_directories(file.parent_path());
            if (track == 13)
                WriteBytes(file, "To nie jest dźwięk.\r\n");
            else {
                wav::WritePcm16(file, 8000, 50, 0);
                // Cut short: its samples never came.
                if (track == 27) fs::resize_file(file, 36);
            }
        }
        WriteBytes(work_ / "edytor" / "data" / "title.RE4", "");
        for (const std::string& file : levelFiles_) WriteBytes(work_ / "edytor" / "data" / (file + ".RE4"), "");

        TOpcje settings((work_ / "opcje.dat").string(), TOpcje::Deferred{});
        settings.EditorDir = std::string("edytor");
        settings.AudioDir = std::string("audio");
        settings.ScriptDir = std::string("skrypty");
        settings.Save();
    }

    fs::path Script() const { return work_ / "skrypty" / "script.txt"; }
    fs::path LargeScript() const { return work_ / "wielki" / "script.txt"; }
    // A copy that another program changes while the editor has it open.
    fs::path ChangingScript() const { return work_ / "wspolny" / "script.txt"; }
    const fs::path& Work() const { return work_; }

private:
    // The fixture's levels again and again, numbered, up to 5,000: each its own level file,
    // tracks 2 to 50. Every 50th level file from the 8th on is missing.
    std::vector<std::string> Large(const std::vector<std::string>& script) {
        std::vector<std::string> out;
        std::vector<std::vector<std::string>> levels;
        for (const std::string& line : script) {
            if (line == "[Level]") levels.emplace_back();
            (levels.empty() ? out : levels.back()).push_back(line);
        }
        if (levels.empty()) Fail(QStringLiteral("the fixture's script has no level"));
        int number = 0;
        for (int round = 1; number < 5000; ++round) {
            for (const auto& level : levels) {
                if (++number > 5000) break;
                for (std::string line : level) {
                    if (line.rfind("Name=", 0) == 0) {
                        line += " " + std::to_string(round);
                    } else if (line.rfind("Level=", 0) == 0) {
                        // Level=data\zamek,5 -> Level=data\zamek12,25
                        const std::size_t comma = line.find(',');
                        const std::string file = line.substr(line.find('\\') + 1, comma - line.find('\\') - 1) +
                                                 std::to_string(round);
                        const int track = std::stoi(line.substr(comma + 1)) + 10 * ((round - 1) % 5);
                        line = "Level=data\\" + file + "," + std::to_string(track);
                        if (number % 50 != 8) levelFiles_.push_back(file);
                    }
                    out.push_back(line);
                }
            }
        }
        return out;
    }

    fs::path work_;
    std::vector<std::string> levelFiles_;
};

// One window of the editor, made as the program makes it, in the designer's folder; the
// copies of unsaved work go to a folder of its own, so that no window is offered another's.
class TEditor {
public:
    explicit TEditor(const TFolder& folder, const QString& name) {
        const fs::path data = folder.Work() / ".dane" / name.toStdString();
        fs::create_directories(data);
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(data.string()));
        okno = std::make_unique<TOkno>(prompts, files);
        forms = std::make_unique<TForms>(*okno, prompts);
    }
    ~TEditor() {
        forms.reset();
        okno->Dialogs = {};
        okno->FormDestroy();
    }
    TEditor(const TEditor&) = delete;
    TEditor& operator=(const TEditor&) = delete;

    // Shows the window, at `size` when given, and reads the script as `daro-editor FILE` does.
    void Start(const fs::path& script, QSize size = {}) {
        if (size.isValid()) okno->resize(size);
        okno->show();
        if (!QTest::qWaitForWindowExposed(okno.get())) Fail(QStringLiteral("the main window never showed"));
        okno->activateWindow();
        QApplication::setActiveWindow(okno.get());
        if (!QTest::qWaitForWindowActive(okno.get())) Fail(QStringLiteral("the main window never became active"));
        AtStart(*okno, QString::fromStdString(script.string()));
        if (okno->Script->Levels.Items.Count() == 0) Fail(QStringLiteral("the script was not read"));
    }

    template <typename T>
    T* Find(const char* name) const {
        T* child = okno->findChild<T*>(QString::fromLatin1(name));
        if (!child) Fail(QStringLiteral("no control %1").arg(QString::fromLatin1(name)));
        return child;
    }

    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        if (!okno->isActiveWindow()) QApplication::setActiveWindow(okno.get());
        QTest::keyClick(okno.get(), static_cast<Qt::Key>(key), mods);
    }

    // The level at that place, chosen by Ctrl+PgDn from none.
    void ChooseLevel(int index) {
        for (int i = 0; i <= index; ++i) Key(Qt::Key_PageDown, Qt::ControlModifier);
        if (okno->Levels->CurrentLevel != &okno->Script->Levels.Items[static_cast<std::size_t>(index)])
            Fail(QStringLiteral("level %1 was not chosen").arg(index + 1));
    }

    // Types into the edit, replacing its text; letters beyond ASCII come as a keyboard
    // sends them.
    static void Type(QWidget* edit, const QString& text) {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        for (const QChar ch : text) {
            if (ch.unicode() < 0x80)
                QTest::keyClick(edit, static_cast<char>(ch.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, edit, static_cast<Qt::Key>(ch.toUpper().unicode()), QString(ch),
                                    Qt::NoModifier);
        }
    }

    void Click(const char* button) {
        auto* b = Find<QToolButton>(button);
        if (!b->isVisible() || !b->isEnabled()) Fail(QStringLiteral("%1 cannot be clicked").arg(QString::fromLatin1(button)));
        b->click();
    }

    TMessageBoxPrompts prompts;
    TChosenFiles files;
    std::unique_ptr<TOkno> okno;
    std::unique_ptr<TForms> forms;
};

// The windows as they lie on the screen, the later ones over the earlier; no window
// manager draws frames around them.
QImage Picture(const std::vector<QWidget*>& windows) {
    // What the last input changed is laid out first (a label's new text, a list refilled):
    // layouts are redone from posted events.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QRect area;
    for (QWidget* w : windows) area |= w->geometry();
    const qreal ratio = windows.front()->devicePixelRatioF();
    QPixmap shot((QSizeF(area.size()) * ratio).toSize());
    shot.setDevicePixelRatio(ratio);
    shot.fill(QApplication::palette().color(QPalette::Window));
    {
        QPainter painter(&shot);
        for (QWidget* w : windows) painter.drawPixmap(w->geometry().topLeft() - area.topLeft(), w->grab());
    }
    return shot.toImage();
}

// Runs `act` on the next window of kind T to be shown, once it is on the screen, from the
// event loop that runs then: a modal dialog's own. Fails when none came before it goes.
template <typename T>
class TWhenShown : public QObject {
public:
    explicit TWhenShown(std::function<void(T&)> act) : act_(std::move(act)) { qApp->installEventFilter(this); }
    ~TWhenShown() override {
        qApp->removeEventFilter(this);
        if (!done_) Fail(QStringLiteral("no %1 was shown").arg(QString::fromLatin1(T::staticMetaObject.className())));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = qobject_cast<T*>(watched);
        if (event->type() != QEvent::Show || !window || !window->isWindow() || seen_) return false;
        seen_ = true;
        QPointer<T> shown(window);
        QTimer::singleShot(0, window, [this, shown] {
            if (!shown || !QTest::qWaitForWindowExposed(shown)) Fail(QStringLiteral("a window was not exposed"));
            act_(*shown);
            done_ = true;
        });
        return false;
    }

private:
    std::function<void(T&)> act_;
    bool seen_ = false;
    bool done_ = false;
};

class TPictures {
public:
    TPictures(const TFolder& folder, const QString& out) : folder_(folder), out_(out) {}

    void Take(const QString& name) {
        const std::map<QString, void (TPictures::*)()> pictures = {
            {QStringLiteral("main-window"), &TPictures::MainWindow},
            {QStringLiteral("main-window-200"), &TPictures::MainWindowScaled},
            {QStringLiteral("main-window-large"), &TPictures::MainWindowLarge},
            {QStringLiteral("save-question"), &TPictures::SaveQuestion},
            {QStringLiteral("overwrite-question"), &TPictures::OverwriteQuestion},
            {QStringLiteral("edit-menu"), &TPictures::EditMenu},
            {QStringLiteral("items-dialog"), &TPictures::ItemsDialog},
            {QStringLiteral("colour-dialog"), &TPictures::ColourDialog},
            {QStringLiteral("file-check"), &TPictures::FileCheck},
            {QStringLiteral("show-changes"), &TPictures::ShowChanges},
            {QStringLiteral("file-changed-bar"), &TPictures::FileChangedBar},
        };
        const auto picture = pictures.find(name);
        if (picture == pictures.end()) Fail(QStringLiteral("no picture %1").arg(name));
        name_ = name;
        saved_ = false;
        // A picture whose window never comes ends the program, naming it, instead of
        // holding the run.
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, [name] { Fail(QStringLiteral("%1: not taken in 120 s").arg(name)); });
        limit.start(120'000);
        (this->*picture->second)();
        if (!saved_) Fail(QStringLiteral("%1: no picture was taken").arg(name));
        std::printf("%s/%s.png\n", out_.toLocal8Bit().constData(), name.toLocal8Bit().constData());
    }

    static QStringList Names() {
        return {QStringLiteral("main-window"),  QStringLiteral("main-window-large"),  QStringLiteral("save-question"),
                QStringLiteral("overwrite-question"), QStringLiteral("edit-menu"),  QStringLiteral("items-dialog"),
                QStringLiteral("colour-dialog"), QStringLiteral("file-check"),  QStringLiteral("show-changes"),
                QStringLiteral("file-changed-bar")};
    }

private:
    void Save(const QImage& image) {
        const QString file = out_ + u'/' + name_ + QStringLiteral(".png");
        if (!image.save(file)) Fail(QStringLiteral("cannot write %1").arg(file));
        saved_ = true;
    }

    // The level of the fixture that has items in every list.
    static constexpr int Castle = 2;

    // A script read, a level chosen, at the window's own (smallest) size.
    void MainWindow() {
        TEditor e(folder_, name_);
        e.Start(folder_.Script());
        e.ChooseLevel(Castle);
        Save(Picture({e.okno.get()}));
    }

    void MainWindowScaled() {
        if (qApp->devicePixelRatio() != 2)
            Fail(QStringLiteral("main-window-200 is taken at 200 %: run with QT_SCALE_FACTOR=2"));
        MainWindow();
    }

    // The window larger, the script of 5,000 levels read, a level found by part of its name.
    void MainWindowLarge() {
        TEditor e(folder_, name_);
        e.Start(folder_.LargeScript(), QSize(1600, 1000));
        e.Key(Qt::Key_F, Qt::ControlModifier);
        auto* find = e.Find<QLineEdit>("edFind");
        TEditor::Type(find, QStringLiteral("Klasztor 37"));
        // The list of levels that hold the text is put away; Enter takes the first of them.
        if (find->completer()->popup()->isVisible()) QTest::keyClick(find->completer()->popup(), Qt::Key_Escape);
        QTest::keyClick(find, Qt::Key_Return);
        if (!e.okno->Levels->CurrentLevel) Fail(QStringLiteral("no level was found"));
        Save(Picture({e.okno.get()}));
    }

    // An option ticked and not saved, then New: the question over the window.
    void SaveQuestion() {
        TEditor e(folder_, name_);
        e.Start(folder_.Script());
        e.ChooseLevel(Castle);
        auto* pages = e.Find<QTabWidget>("PageControl1");
        pages->setCurrentWidget(e.okno->Globals->OptionsPage());
        QCheckBox* fly = e.okno->Globals->OptionBox(4);
        fly->setFocus();
        QTest::keyClick(fly, Qt::Key_Space);
        pages->setCurrentWidget(e.okno->Levels);
        TWhenShown<QMessageBox> question([&](QMessageBox& box) {
            if (box.text() != QStringLiteral("Zapisać zmiany w skrypcie ?")) Fail(QStringLiteral("asked: %1").arg(box.text()));
            Save(Picture({e.okno.get(), &box}));
            box.button(QMessageBox::Cancel)->click();
        });
        e.Key(Qt::Key_F4);
    }

    // Save with a name typed without its extension, of a file that is there.
    void OverwriteQuestion() {
        TEditor e(folder_, name_);
        e.Start(folder_.Script());
        e.ChooseLevel(Castle);
        e.files.saveAnswers.push_back(QString::fromStdString((folder_.Work() / "skrypty" / "wynik").string()));
        TWhenShown<QMessageBox> question([&](QMessageBox& box) {
            if (!box.text().contains(QStringLiteral("wynik.txt"))) Fail(QStringLiteral("asked: %1").arg(box.text()));
            Save(Picture({e.okno.get(), &box}));
            box.button(QMessageBox::No)->click();
        });
        e.Key(Qt::Key_F2);
    }

    // A level's edit applied, an option ticked and the tick undone: the menu names both.
    void EditMenu() {
        TEditor e(folder_, name_);
        e.Start(folder_.Script());
        e.ChooseLevel(3);
        TEditor::Type(e.Find<QLineEdit>("edLegend"), QStringLiteral("Na szczycie, nad chmurami"));
        e.Click("SpeedButton9");
        QCheckBox* fly = e.okno->Globals->OptionBox(4);
        e.Find<QTabWidget>("PageControl1")->setCurrentWidget(e.okno->Globals->OptionsPage());
        fly->setFocus();
        QTest::keyClick(fly, Qt::Key_Space);
        e.Key(Qt::Key_Z, Qt::ControlModifier);
        auto* menu = e.Find<QMenu>("Edycja1");
        if (!e.Find<QAction>("Ponow1")->isEnabled()) Fail(QStringLiteral("nothing to do again"));
        // Opened as a click on its title opens it, no item chosen yet.
        e.Find<QMenuBar>("MainMenu1")->setActiveAction(menu->menuAction());
        if (!QTest::qWaitForWindowExposed(menu)) Fail(QStringLiteral("the Edycja menu did not open"));
        Save(Picture({e.okno.get(), menu}));
        menu->close();
    }

    void ItemsDialog() {
        TEditor e(folder_, name_);
        e.Start(folder_.Script());
        e.ChooseLevel(Castle);
        TWhenShown<TfrInne> dialog([&](TfrInne& d) {
            Save(Picture({&d}));
            d.findChild<QToolButton*>(QStringLiteral("SpeedButton1"))->click();
        });
        e.Click("SpeedButton8");
    }

    void ColourDialog() {
        TEditor e(folder_, name_);
        e.Start(folder_.Script());
        e.ChooseLevel(0);
        TWhenShown<TfrLayer> dialog([&](TfrLayer& d) {
            Save(Picture({&d}));
            d.findChild<QToolButton*>(QStringLiteral("SpeedButton2"))->click();
        });
        e.Click("SpeedButton11");
    }

    // The check of the large script's files, beside the window, a level chosen from the list.
    void FileCheck() {
        TEditor e(folder_, name_);
        e.Start(folder_.LargeScript());
        e.Key(Qt::Key_F5);
        auto* list = e.okno->findChild<TfrPliki*>();
        if (!list || !QTest::qWaitForWindowExposed(list)) Fail(QStringLiteral("no file check window"));
        auto* tree = list->findChild<QTreeWidget*>(QStringLiteral("twProblems"));
        QTreeWidgetItem* row = nullptr;
        for (int i = 0; i < tree->topLevelItemCount() && !row; ++i)
            if (tree->topLevelItem(i)->text(0).startsWith(QStringLiteral("Plansza 58:"))) row = tree->topLevelItem(i);
        if (!row) Fail(QStringLiteral("level 58 is not in the list"));
        tree->setFocus();
        tree->setCurrentItem(row);
        QTest::keyClick(tree, Qt::Key_Return);
        if (e.okno->Levels->CurrentLevel != &e.okno->Script->Levels.Items[57])
            Fail(QStringLiteral("level 58 was not chosen from the list"));
        // Moved, as the user would, to below the window, which shows the level chosen.
        list->move(e.okno->geometry().left() + 120, e.okno->geometry().bottom() - 70);
        Save(Picture({e.okno.get(), list}));
    }

    // Save over the designer's own file, "Pokaż zmiany" in the question.
    void ShowChanges() {
        TEditor e(folder_, name_);
        e.Start(folder_.Script());
        e.files.saveAnswers.push_back(QString::fromStdString(folder_.Script().string()));
        std::unique_ptr<TWhenShown<TfrZmiany>> changes;
        TWhenShown<QMessageBox> question([&](QMessageBox& box) {
            changes = std::make_unique<TWhenShown<TfrZmiany>>([&](TfrZmiany& d) {
                Save(Picture({&d}));
                d.findChild<QToolButton*>(QStringLiteral("spCancel"))->click();
            });
            for (QAbstractButton* b : box.buttons())
                if (b->text() == QStringLiteral("Pokaż zmiany")) return b->click();
            Fail(QStringLiteral("no \"Pokaż zmiany\" in the question"));
        });
        e.Key(Qt::Key_F2);
        changes.reset();
    }

    // Another program writes the file the editor has open.
    void FileChangedBar() {
        TEditor e(folder_, name_);
        e.Start(folder_.ChangingScript(), QSize(1200, 700));
        e.ChooseLevel(0);
        QEventLoop told;
        QObject::connect(&e.okno->Source->Watch(), &TFileWatch::Changed, &told, &QEventLoop::quit);
        std::string bytes = ReadBytes(folder_.ChangingScript());
        bytes += CrLf({"", "[Level]", "Name=\tNowa plansza", "Level=\tdata\\nowa,11"});
        WriteBytes(folder_.ChangingScript(), bytes);
        told.exec();
        QCoreApplication::processEvents();
        if (!e.okno->Source->Bar()->isVisible()) Fail(QStringLiteral("no bar above the source memo"));
        Save(Picture({e.okno.get()}));
    }

    const TFolder& folder_;
    QString out_;
    QString name_;
    bool saved_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ConfigureApplication();
    // Qt's own texts in the user's language, as the program loads them.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() < 3) Fail(QStringLiteral("usage: daro_screenshots FIXTURES WORK OUT [NAME...]"));
    const fs::path work = fs::absolute(args[1].toStdString());
    fs::create_directories(work);
    const TFolder folder(fs::absolute(args[0].toStdString()), work);
    const QString out = QString::fromStdString(fs::absolute(args[2].toStdString()).string());
    // The designer's folder is where the editor starts and keeps opcje.dat; the window's
    // remembered size and page are apart from the user's own.
    SetCurrentDir(work.string());
    StartDir = work.string();
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       QString::fromStdString((work / ".ustawienia").string()));
    // The pointer away from every window: nothing is drawn as under it.
    if (QScreen* screen = QGuiApplication::primaryScreen()) QCursor::setPos(screen->geometry().bottomRight());

    TPictures pictures(folder, out);
    const QStringList names = args.size() > 3 ? args.mid(3) : TPictures::Names();
    for (const QString& name : names) pictures.Take(name);
    return 0;
}
