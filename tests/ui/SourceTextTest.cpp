// The source memo's typing is the designer's work: unsaved until read back into the script
// ("Wczytaj z tekstu", one step of the history) or replaced after a question; never lost
// unasked. Real input on the real window; the boxes and the file dialogs are fakes.
#include <QAction>
#include <QTextBlock>

#include "OknoFixture.h"
#include "TSourcePage.h"
#include "Texts.h"

namespace {

const QString kSaveScript = QStringLiteral("Zapisać zmiany w skrypcie ?");
const QString kReadTyping = QStringLiteral("Tekst źródła zmieniono ręcznie. Wczytać go do skryptu ?");
const QString kApplyLevel = QStringLiteral("Zastosować zmiany planszy ?");
const QString kCaption = QStringLiteral("Edytor skryptów do DARO");

class SourceText : public OknoFixture {
public:
    void SetUp() override {
        OknoFixture::SetUp();
        ReadText(CrLf({"[Title]", "[Options]", "[Language]", "[Level]", "Name=Alfa", "Level=data\\alfa,1",
                       "[Level]", "Name=Beta", "Level=data\\beta,2"}));
        ASSERT_TRUE(prompts.shown.empty());
    }
    TLevel& Level(std::size_t i) const { return w->Script->Levels.Items[i]; }
    QAction* Action(const char* name) const { return Find<QAction>(name); }
    // Types at the end of the memo's line (counted from 1), as the user does.
    void TypeOnLine(int line, const QString& text) {
        auto* memo = Memo();
        QTextCursor cursor(memo->document()->findBlockByNumber(line - 1));
        cursor.movePosition(QTextCursor::EndOfBlock);
        memo->setTextCursor(cursor);
        memo->setFocus();
        TypeKeys(memo, text);
    }
    // "Name=Beta" made "Name=Beta2" in the memo.
    void FixBetaInTheMemo() {
        TypeOnLine(8, QStringLiteral("2"));
        ASSERT_EQ(MemoLinesShown().value(7), QStringLiteral("Name=Beta2"));
    }
    bool MemoHasBeta2() const { return MemoLinesShown().contains(QStringLiteral("Name=Beta2")); }
};

TEST_F(SourceText, TypingIsUnsavedAndItsUndoBringsTheMarkBack) {
    EXPECT_EQ(ShownTitle(), kCaption);
    FixBetaInTheMemo();
    EXPECT_TRUE(w->Session->IsChanged());
    EXPECT_EQ(ShownTitle(), kCaption + u'*');
    EXPECT_EQ(w->Session->Stack().count(), 0) << "typing in the memo is no step";
    QTest::keyClick(Memo(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(MemoHasBeta2());
    EXPECT_FALSE(w->Session->IsChanged());
    EXPECT_EQ(ShownTitle(), kCaption);
}

// New, Read and Exit would drop the typing: "Zapisać zmiany w skrypcie ?" first. "Anuluj"
// keeps it, "Nie" drops it; "Tak" saves, reading the typing back first when asked to.
enum class Dropper { New, Read, Exit };
struct DropCase {
    Dropper command;
    TAnswer answer;
    friend void PrintTo(const DropCase& c, std::ostream* os) { *os << int(c.command) << '/' << int(c.answer); }
};

std::string CaseName(const DropCase& c) {
    const char* commands[] = {"New", "Read", "Exit"};
    const char* answers[] = {"Tak", "Nie", "Anuluj"};
    return std::string(commands[int(c.command)]) + answers[int(c.answer)];
}

class TypingDropped : public SourceText, public ::testing::WithParamInterface<DropCase> {};

TEST_P(TypingDropped, IsAskedAboutFirst) {
    const auto [command, answer] = GetParam();
    FixBetaInTheMemo();
    const std::string saved = dir.File("zapisany.txt");
    prompts.choices.push_back(answer);
    if (answer == TAnswer::Yes) {
        prompts.choices.push_back(TAnswer::Yes);  // read the typing back before saving
        files.saveAnswers.push_back(QString::fromStdString(saved));
    }
    const bool goesOn = answer != TAnswer::Cancel;
    switch (command) {
        case Dropper::New:
            Key(Qt::Key_F4);
            break;
        case Dropper::Read:
            if (goesOn) files.openAnswers.push_back(QString::fromStdString(dir.File("script.txt")));
            Key(Qt::Key_F3);
            break;
        case Dropper::Exit:
            Key(Qt::Key_X, Qt::AltModifier);
            break;
    }
    std::vector<QString> asked{kSaveScript};
    if (answer == TAnswer::Yes) asked.push_back(kReadTyping);
    EXPECT_EQ(prompts.Texts(Kind::YesNoCancel), asked);
    if (!goesOn) {
        EXPECT_TRUE(MemoHasBeta2());
        EXPECT_TRUE(w->Session->IsChanged());
        EXPECT_TRUE(w->isVisible());
        return;
    }
    if (answer == TAnswer::Yes) {
        EXPECT_NE(TempDir::Read(saved).find("Name=\tBeta2\r\n"), std::string::npos) << "the typing was saved";
    }
    if (command == Dropper::Exit) {
        EXPECT_FALSE(w->isVisible());
    } else {
        EXPECT_FALSE(w->Session->IsChanged());
        EXPECT_EQ(ShownTitle(), kCaption);
    }
}

INSTANTIATE_TEST_SUITE_P(
    SourceText, TypingDropped,
    ::testing::Values(DropCase{Dropper::New, TAnswer::Cancel}, DropCase{Dropper::New, TAnswer::No},
                      DropCase{Dropper::Read, TAnswer::Cancel}, DropCase{Dropper::Read, TAnswer::No},
                      DropCase{Dropper::Exit, TAnswer::Cancel}, DropCase{Dropper::Exit, TAnswer::No},
                      DropCase{Dropper::Exit, TAnswer::Yes}),
    [](const auto& info) { return CaseName(info.param); });

// Compile and Save would replace the typing with the generated text: they ask first. "Tak"
// reads it back and goes on, "Nie" goes on and replaces it, "Anuluj" stops.
TEST_F(SourceText, CompileAndSaveAskBeforeReplacingTheTyping) {
    FixBetaInTheMemo();
    prompts.choices.push_back(TAnswer::Cancel);
    Click("SpeedButton6");
    EXPECT_TRUE(MemoHasBeta2()) << "called off";

    prompts.choices.push_back(TAnswer::No);
    Click("SpeedButton6");
    EXPECT_TRUE(MemoLinesShown().contains(QStringLiteral("Name=\tBeta")));
    EXPECT_EQ(Level(1).Name, "Beta");
    EXPECT_FALSE(w->Session->IsChanged()) << "the generated text holds no typing";

    // Compile again asks nothing: no typing.
    prompts.Clear();
    Click("SpeedButton6");
    EXPECT_TRUE(prompts.shown.empty());

    // Typed over the generated text, and saved: read back first, then written.
    TypeOnLine(MemoLinesShown().indexOf(QStringLiteral("Name=\tBeta")) + 1, QStringLiteral("2"));
    const std::string saved = dir.File("zapisany.txt");
    prompts.choices.push_back(TAnswer::Yes);
    SaveAs(QString::fromStdString(saved));
    EXPECT_EQ(Level(1).Name, "Beta2");
    EXPECT_NE(TempDir::Read(saved).find("Name=\tBeta2\r\n"), std::string::npos);
    EXPECT_FALSE(w->Session->IsChanged());
    EXPECT_EQ(Action("Cofnij1")->text(), QStringLiteral("&Cofnij: Wczytaj z tekstu"));
    EXPECT_EQ(prompts.Texts(Kind::YesNoCancel), std::vector<QString>{kReadTyping});
}

// "Wczytaj z tekstu" is one step: the pages show the script read, the level chosen stays
// chosen, the note keeps what "Uwaga" holds; Undo brings back the script, the pages, the
// group's unapplied edits and the typing.
TEST_F(SourceText, ReadingTheTextBackIsOneStepThatUndoes) {
    ShowPage(QStringLiteral("Wersja"));
    Type(Edit("edNote"), QStringLiteral("uwaga"));
    ShowPage(QStringLiteral("Plansze"));
    ChooseLevel(1);
    Type(Edit("edLegend"), QStringLiteral("nie zastosowana"));
    FixBetaInTheMemo();
    const int steps = w->Session->Stack().count();

    prompts.choices.push_back(TAnswer::No);  // the group's edits, as Read asks
    Key(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(prompts.Texts(Kind::YesNoCancel), std::vector<QString>{kApplyLevel});
    EXPECT_EQ(w->Session->Stack().count(), steps + 1);
    EXPECT_EQ(Level(1).Name, "Beta2");
    EXPECT_EQ(w->Levels->CurrentLevel, &Level(1)) << "chosen where it was";
    EXPECT_EQ(Edit("edLevelName")->text(), QStringLiteral("Beta2"));
    EXPECT_EQ(Levels()->itemText(1), QStringLiteral("Beta2"));
    EXPECT_EQ(Edit("edNote")->text(), QStringLiteral("uwaga"));
    EXPECT_EQ(w->Script->Note.str(), "uwaga");
    EXPECT_FALSE(Memo()->document()->isModified());
    EXPECT_TRUE(MemoHasBeta2()) << "the memo keeps the text read";

    Action("Cofnij1")->trigger();
    EXPECT_EQ(Level(1).Name, "Beta");
    EXPECT_EQ(Levels()->itemText(1), QStringLiteral("Beta"));
    EXPECT_EQ(w->Levels->CurrentLevel, &Level(1));
    EXPECT_EQ(Edit("edLegend")->text(), QStringLiteral("nie zastosowana")) << "the unapplied edits are back";
    EXPECT_TRUE(w->LevelEdited());
    EXPECT_TRUE(w->Source->HoldsTyping()) << "the typing is typing again";
    EXPECT_EQ(Edit("edNote")->text(), QStringLiteral("uwaga"));

    prompts.answers.push_back(true);  // "Porzucić zmiany planszy ?"
    Action("Ponow1")->trigger();
    EXPECT_EQ(Level(1).Name, "Beta2");
    EXPECT_EQ(Edit("edLevelName")->text(), QStringLiteral("Beta2"));
    EXPECT_FALSE(w->Source->HoldsTyping());
}

// A line the reader refuses: named, the cursor put there, the script and the typed text as
// they were; Compile that called the read stops.
TEST_F(SourceText, AnErrorInTheTextNamesItsLineAndChangesNothing) {
    FixBetaInTheMemo();
    TypeOnLine(9, QStringLiteral("x"));
    Key(Qt::Key_R, Qt::ControlModifier);
    const auto reports = prompts.Texts(Kind::ErrorReport);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].startsWith(QStringLiteral("Wiersz 9: "))) << reports[0].toStdString();
    EXPECT_EQ(Memo()->textCursor().blockNumber(), 8);
    EXPECT_EQ(Level(1).Name, "Beta");
    EXPECT_EQ(w->Session->Stack().count(), 0);
    EXPECT_TRUE(MemoHasBeta2());
    EXPECT_TRUE(w->Source->HoldsTyping());

    prompts.Clear();
    prompts.choices.push_back(TAnswer::Yes);
    Click("SpeedButton6");
    EXPECT_EQ(prompts.Texts(Kind::ErrorReport).size(), 1u);
    EXPECT_TRUE(MemoHasBeta2()) << "Compile stopped: nothing replaced the typing";

    // Text that is no script at all.
    prompts.Clear();
    Memo()->selectAll();
    TypeKeys(Memo(), QStringLiteral("nic"));
    Key(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(prompts.Texts(Kind::Error), std::vector<QString>{QStringLiteral("Nieprawidłowy plik skryptu !")});
    EXPECT_EQ(w->Script->Levels.Items.Count(), 2u);
}

}  // namespace
