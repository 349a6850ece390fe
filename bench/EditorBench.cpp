// The editor's windows on the large script, each against its floor, measured side by side
// in one run: Read into the window against reading the model and putting the file's text
// into a bare memo; Compile against BuildText and putting its text into a bare memo; the
// window's start-up against a bare main window. The window of changes ("Pokaż zmiany")
// against its goals: filled and painted within 300 ms for a change to one level, within 2 s
// for a file that differs on every level.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>

#include "FileChoosers.h"
#include "FileSystem.h"
#include "GenerateScript.h"
#include "LineList.h"
#include "Prompts.h"
#include "TForms.h"
#include "TLevelsPage.h"
#include "TOkno.h"
#include "TScript.h"
#include "TSession.h"
#include "TextDiff.h"
#include "Texts.h"
#include "TfrZmiany.h"

namespace {

class SilentPrompts : public IPrompts {
public:
    void Error(QWidget*, const QString&) override {}
    bool Question(QWidget*, const QString&) override { return true; }
    bool WarningQuestion(QWidget*, const QString&) override { return true; }
    bool DiscardQuestion(QWidget*, const QString&) override { return true; }
    bool ReplaceQuestion(QWidget*, const QString&, const std::function<bool()>&) override { return true; }
    TAnswer YesNoCancel(QWidget*, const QString&) override { return TAnswer::No; }
    void ErrorReport(QWidget*, const QString&) override {}
};

class OneFile : public IFileChoosers {
public:
    QString file;
    std::optional<QString> OpenFile(QWidget*, const QString&) override { return file; }
    std::optional<QString> SaveFile(QWidget*, const QString&) override { return std::nullopt; }
};

struct Fixture {
    TempFolder folder;
    std::string script = folder.File("big.txt");
    Fixture() { ReplaceFile(script, GenerateScriptText(BenchLevels)); }
};

Fixture* fixture = nullptr;

void Settle() { QCoreApplication::processEvents(); }

// The editor as the program starts it, shown, with the large script as the file to read.
struct Editor {
    SilentPrompts prompts;
    OneFile files;
    TOkno okno{prompts, files};
    std::optional<TForms> forms;

    Editor() {
        files.file = PathText(fixture->script);
        forms.emplace(okno, prompts);
        okno.show();
    }
    ~Editor() {
        forms.reset();
        okno.Dialogs = {};
    }
};

// The floor of Read: the model read as Read reads it, and the file's text in a bare memo.
void BM_ReadFloor(benchmark::State& state) {
    QPlainTextEdit memo;
    memo.show();
    for (auto _ : state) {
        auto script = std::make_unique<TScript>();
        IsScriptFile(fixture->script);
        script->ReadFromFile(fixture->script);
        memo.setPlainText(MemoText(LoadLines(fixture->script)));
        Settle();
        benchmark::DoNotOptimize(script.get());
    }
}

void BM_ReadWindow(benchmark::State& state) {
    Editor editor;
    for (auto _ : state) {
        editor.okno.Czytaj1Click();
        Settle();
    }
}

// The floor of Compile: BuildText of the same model and its text in a bare memo.
void BM_CompileFloor(benchmark::State& state) {
    TScript script(fixture->script);
    QPlainTextEdit memo;
    memo.show();
    for (auto _ : state) {
        TLines lines;
        script.BuildText(lines);
        memo.setPlainText(MemoText(lines));
        Settle();
    }
}

void BM_CompileWindow(benchmark::State& state) {
    Editor editor;
    editor.okno.Czytaj1Click();
    for (auto _ : state) {
        editor.okno.opKompiluj();
        Settle();
    }
}

void BM_StartBareWindow(benchmark::State& state) {
    for (auto _ : state) {
        QMainWindow window;
        window.show();
        Settle();
    }
}

void BM_StartEditorWindow(benchmark::State& state) {
    SilentPrompts prompts;
    OneFile files;
    for (auto _ : state) {
        TOkno okno(prompts, files);
        {
            TForms forms(okno, prompts);
            okno.show();
            Settle();
        }
        okno.Dialogs = {};
    }
}

// --- The levels page on the large script -----------------------------------------------
// Each operation as the user makes it, the level list refreshed, beside its floor: the same
// change made to the model alone and shown in bare controls the least it can be.

// The editor with the large script read and its levels page shown.
struct LevelsEditor : Editor {
    LevelsEditor() {
        okno.Czytaj1Click();
        okno.Levels->LevelSelect(0);
        Settle();
    }
    QComboBox& Levels() { return *okno.Levels->findChild<QComboBox*>(QStringLiteral("cbLevels")); }
    QLineEdit& Edit(const char* name) { return *okno.Levels->findChild<QLineEdit*>(QString::fromLatin1(name)); }
};

// Bare controls as the level group has them.
struct BareGroup {
    QWidget page;
    QComboBox levels{&page};
    QLineEdit name{&page}, file{&page}, track{&page}, legend{&page};
    QCheckBox flags[5] = {QCheckBox(&page), QCheckBox(&page), QCheckBox(&page), QCheckBox(&page), QCheckBox(&page)};
    TScript script{fixture->script};
    BareGroup() {
        QStringList names;
        for (const auto& level : script.Levels.Items) names << ToQ(level->Name);
        levels.addItems(names);
        page.show();
        Settle();
    }
    void Show(const TLevel& l) {
        name.setText(ToQ(l.Name));
        file.setText(ToQ(l.FileName));
        track.setText(QString::number(l.Track));
        legend.setText(ToQ(l.Legend));
        const bool values[] = {l.Horizon, l.Lightning, l.ColAddHorizon, l.YoungLara, l.UVRotate};
        for (int i = 0; i < 5; ++i) flags[i].setChecked(values[i]);
    }
};

void BM_ChooseLevelFloor(benchmark::State& state) {
    BareGroup bare;
    int i = 0;
    for (auto _ : state) {
        i = (i + 997) % static_cast<int>(bare.script.Levels.Items.Count());
        bare.levels.setCurrentIndex(i);
        bare.Show(bare.script.Levels.Items[static_cast<std::size_t>(i)]);
        Settle();
    }
}

void BM_ChooseLevelWindow(benchmark::State& state) {
    LevelsEditor editor;
    int i = 0;
    for (auto _ : state) {
        i = (i + 997) % static_cast<int>(editor.okno.Script->Levels.Items.Count());
        editor.okno.Levels->LevelSelect(i);
        Settle();
    }
}

void BM_ApplyFloor(benchmark::State& state) {
    BareGroup bare;
    int n = 0;
    for (auto _ : state) {
        TLevel& l = bare.script.Levels.Items[0];
        l.Name = "Nazwa " + std::to_string(++n);
        bare.levels.setItemText(0, ToQ(l.Name));
        Settle();
    }
}

void BM_ApplyWindow(benchmark::State& state) {
    LevelsEditor editor;
    int n = 0;
    for (auto _ : state) {
        editor.Edit("edLevelName").setText(QStringLiteral("Nazwa %1").arg(++n));
        editor.okno.Levels->SpeedButton9Click();
        Settle();
    }
}

// Add and Delete in pairs, so that the list keeps its length.
void BM_AddDeleteFloor(benchmark::State& state) {
    BareGroup bare;
    for (auto _ : state) {
        bare.script.Levels.AddLevel(std::make_unique<TLevel>());
        bare.levels.addItem(QStringLiteral("Level"));
        bare.Show(bare.script.Levels.Items[bare.script.Levels.Items.Count() - 1]);
        bare.script.Levels.Items.Delete(bare.script.Levels.Items.Count() - 1);
        bare.levels.removeItem(bare.levels.count() - 1);
        bare.Show(bare.script.Levels.Items[0]);
        Settle();
    }
}

void BM_AddDeleteWindow(benchmark::State& state) {
    LevelsEditor editor;
    for (auto _ : state) {
        editor.okno.Levels->SpeedButton2Click();
        editor.okno.Levels->spDelClick();
        Settle();
    }
}

// Down and up again, a level in the middle.
void BM_MoveFloor(benchmark::State& state) {
    BareGroup bare;
    auto& items = bare.script.Levels.Items;
    for (auto _ : state) {
        for (const auto& [from, to] : {std::pair{2500, 2501}, std::pair{2501, 2500}}) {
            items.Insert(to, items.Delete(from));
            const QString text = bare.levels.itemText(from);
            bare.levels.removeItem(from);
            bare.levels.insertItem(to, text);
            bare.levels.setCurrentIndex(to);
        }
        Settle();
    }
}

void BM_MoveWindow(benchmark::State& state) {
    LevelsEditor editor;
    editor.okno.Levels->LevelSelect(2500);
    for (auto _ : state) {
        editor.okno.Levels->spDownClick();
        editor.okno.Levels->spUpClick();
        Settle();
    }
}

// A copy made and taken back.
void BM_CopyFloor(benchmark::State& state) {
    BareGroup bare;
    auto& items = bare.script.Levels.Items;
    for (auto _ : state) {
        items.Insert(2501, CopyLevel(items[2500]));
        bare.levels.insertItem(2501, bare.levels.itemText(2500));
        bare.Show(items[2501]);
        items.Delete(2501);
        bare.levels.removeItem(2501);
        Settle();
    }
}

void BM_CopyWindow(benchmark::State& state) {
    LevelsEditor editor;
    editor.okno.Levels->LevelSelect(2500);
    for (auto _ : state) {
        editor.okno.Levels->spCopyClick();
        editor.okno.Session->Undo();
        Settle();
    }
}

// --- The window of changes ----------------------------------------------------------------
// "Pokaż zmiany": the file on disk against the text a save writes, from ShowChanges to the
// window's first paint, in a window made for the showing.

struct ChangesTexts {
    TLines normalised;  // BuildText of the large script: what a save writes
    TLines oneLevel;    // the same with one level touched by hand
    TLines generated;   // the large script as generated: differs from its text on every level
};
ChangesTexts* changes = nullptr;

// One level as a designer touches it: a comment added, a value without its tab.
TLines WithOneLevelTouched(TLines lines) {
    const std::string name = "Name=\tThe sunken temple of the western valley, part 2500";
    const auto at = std::find(lines.begin(), lines.end(), name);
    if (at == lines.end()) throw std::runtime_error("no level 2500 in the script");
    *at = "Name=The sunken temple of the western valley, part 2500";
    lines.insert(at + 1,
                 "; poprawione r\xEA"
                 "cznie");
    return lines;
}

// Closes the window once its list has been painted.
class CloseAtFirstPaint : public QObject {
public:
    CloseAtFirstPaint(QWidget* view, QDialog* window) : window_(window) {
        view->installEventFilter(this);
    }
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !painted) {
            painted = true;
            QMetaObject::invokeMethod(window_, &QDialog::reject, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QDialog* window_;
};

void ShowChanges(benchmark::State& state, const TLines& onDisk, const TLines& toWrite) {
    QWidget owner;
    owner.show();
    Settle();
    for (auto _ : state) {
        TfrZmiany window(&owner);
        CloseAtFirstPaint paint(
            window.findChild<QTreeView*>(QStringLiteral("tvChanges"))->viewport(), &window);
        // A window that is never painted fails the run instead of holding it.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, &window, &QDialog::reject);
        watchdog.start(60'000);
        window.ShowChanges(QStringLiteral("big.txt"), onDisk, toWrite, TfrZmiany::TMode::Replace);
        if (!paint.painted) {
            state.SkipWithError("the window of changes was never painted");
            break;
        }
    }
}

void BM_ChangesWindowOneLevel(benchmark::State& state) {
    ShowChanges(state, changes->oneLevel, changes->normalised);
}
void BM_ChangesWindowEveryLevel(benchmark::State& state) {
    ShowChanges(state, changes->generated, changes->normalised);
}

// The comparison alone, the part of the window's time that is not Qt's.
void BM_ChangesDiffOneLevel(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(DiffLines(changes->oneLevel, changes->normalised));
}
void BM_ChangesDiffEveryLevel(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(DiffLines(changes->generated, changes->normalised));
}

}  // namespace

BENCHMARK(BM_ChangesDiffOneLevel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChangesWindowOneLevel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChangesDiffEveryLevel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChangesWindowEveryLevel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChooseLevelFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChooseLevelWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddDeleteFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddDeleteWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompileFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompileWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartBareWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartEditorWindow)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Fixture f;
    fixture = &f;
    // The editor's settings file goes to the benchmark's own folder.
    SetCurrentDir(f.folder.Path());
    ChangesTexts texts;
    TScript(f.script).BuildText(texts.normalised);
    texts.oneLevel = WithOneLevelTouched(texts.normalised);
    texts.generated = LoadLines(f.script);
    changes = &texts;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    changes = nullptr;
    fixture = nullptr;
    return 0;
}
