// The editor's windows on the large script, each against its floor, measured side by side
// in one run: Read into the window against reading the model and putting the file's text
// into a bare memo; Compile against BuildText and putting its text into a bare memo; the
// window's start-up against a bare main window.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <memory>
#include <optional>

#include "FileChoosers.h"
#include "FileSystem.h"
#include "GenerateScript.h"
#include "LineList.h"
#include "Prompts.h"
#include "TForms.h"
#include "TOkno.h"
#include "TScript.h"
#include "Texts.h"

namespace {

class SilentPrompts : public IPrompts {
public:
    void Error(QWidget*, const QString&) override {}
    bool Question(QWidget*, const QString&) override { return true; }
    bool WarningQuestion(QWidget*, const QString&) override { return true; }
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

}  // namespace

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
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fixture = nullptr;
    return 0;
}
