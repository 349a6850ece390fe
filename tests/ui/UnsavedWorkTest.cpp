// Unsaved work is never dropped without a question: the level group's unapplied edits, the
// language memo's unsaved text and the script's unsaved changes, at every command that
// would drop them. "Tak" keeps the work, "Nie" drops it, "Anuluj" calls the command off.
// With nothing unsaved nothing more is asked. Real input on the real window; the boxes
// and the file dialogs are fakes.
#include <QListWidget>
#include <QMenu>
#include <QWheelEvent>
#include <tuple>

#include "OknoFixture.h"
#include "TfrInne.h"
#include "TfrItem.h"
#include "Texts.h"

namespace fs = std::filesystem;

namespace {

// The three questions come through the same kind of box, so only their exact text tells them
// apart. The tests compare the shown texts with these strings letter for letter.
const QString kApplyLevel = QStringLiteral("Zastosować zmiany planszy ?");
const QString kSaveLanguage = QStringLiteral("Zapisać zmiany w pliku języka ?");
const QString kSaveScript = QStringLiteral("Zapisać zmiany w skrypcie ?");

// The commands that can drop work. On the levels page Add and Delete are its "Dodaj" and
// "Usuń", on the languages page that page's.
enum class Cmd { ChooseOther, ChooseSame, Add, Delete, New, Read, ExitButton, AltX, CloseButton };

// Ends up in generated test names, where GoogleTest takes only ASCII letters, digits and
// underscores, so a new enumerator needs a label of that form. The "?" after the switch is reached
// only by a value outside the enum.
const char* Name(Cmd c) {
    switch (c) {
        case Cmd::ChooseOther: return "ChooseOther";
        case Cmd::ChooseSame: return "ChooseSame";
        case Cmd::Add: return "Add";
        case Cmd::Delete: return "Delete";
        case Cmd::New: return "New";
        case Cmd::Read: return "Read";
        case Cmd::ExitButton: return "ExitButton";
        case Cmd::AltX: return "AltX";
        case Cmd::CloseButton: return "CloseButton";
    }
    return "?";
}
// A value that is neither Yes nor No comes out as "Anuluj".
const char* Name(TAnswer a) {
    return a == TAnswer::Yes ? "Tak" : a == TAnswer::No ? "Nie" : "Anuluj";
}
// Rests on the order of Cmd: New, Read and the three ways out stand last, so one comparison picks
// them. A new command that leaves the script alone must go before New, or LevelEdits will expect a
// second question from it.
bool DropsScript(Cmd c) { return c >= Cmd::New; }

// The shared starting point is a script of three levels and two languages on disk, opened and
// unchanged. The Edit helpers each leave one kind of work unsaved, Run issues a command, and the
// CommandDone checks read from the state whether it went through.
class UnsavedWork : public OknoFixture {
public:
    fs::path langDir;
    std::string scriptFile;

    void SetUp() override {
        OknoFixture::SetUp();
        CreateForms();
        langDir = dir.Path() / "jezyki";
        fs::create_directories(langDir);
        // Set before the script is read: the script names its languages by bare file name, and the
        // files themselves lie in langDir.
        w->Opcje->ScriptDir = langDir.string();
        dir.Write("jezyki/english.txt", "Hello\r\n");
        dir.Write("jezyki/polski.txt", "Witaj\r\n");
        // Tests count on these positions and values: level 0 has one puzzle and no keys, level 1
        // is "Beta" with track 2, level 2 is only there to be chosen, and polski.txt is language
        // 1. The counts in the CommandDone checks also start from three levels and two languages.
        scriptFile = dir.Write("script.txt", CrLf({"[Title]", "[Options]", "[Language]", "File=0,english.txt",
                                                   "File=1,polski.txt", "[Level]", "Name=Alfa",
                                                   "Puzzle=1,Klucz,abc", "Level=data\\alfa,1", "[Level]",
                                                   "Name=Beta", "Level=data\\beta,2", "[Level]", "Name=Gamma",
                                                   "Level=data\\gamma,3"}));
        ReadFile(scriptFile);
        // Later checks compare the whole list of boxes shown, so a box left over from reading the
        // script would spoil them. Stopping here shows that the setup failed and not the command
        // under test.
        ASSERT_TRUE(prompts.shown.empty());
        ASSERT_FALSE(w->Session->IsChanged());
    }

    // Gives the object in the list itself, so comparing its address with CurrentLevel tells which
    // entry is current and not merely one that looks equal. The index must exist: after New there
    // is no level 1 to ask for.
    TLevel& Level(std::size_t i) const { return w->Script->Levels.Items[i]; }
    QAction* Action(const char* name) const { return Find<QAction>(name); }
    // The history commands from the "Edycja" menu.
    void Undo() {
        // A failed ASSERT leaves only this helper, so the test body that called it runs on and may
        // report further failures that follow from this one.
        ASSERT_TRUE(Action("Cofnij1")->isEnabled());
        Action("Cofnij1")->trigger();
    }
    void Redo() {
        ASSERT_TRUE(Action("Ponow1")->isEnabled());
        Action("Ponow1")->trigger();
    }
    TLanguage* Language(std::size_t i) const { return &w->Script->Languages.Items[i]; }
    QComboBox* Langs() const { return Find<QComboBox>("cbLang"); }
    QPlainTextEdit* LangMemo() const { return Find<QPlainTextEdit>("mnLang"); }
    // Raw bytes, so that the tests see the encoding and the line ends as they were written and not
    // as the memo shows them.
    std::string LangBytes(const char* name) const { return TempDir::Read((langDir / name).string()); }
    // Searches by name because an index proves nothing after some commands: once level 1 is
    // deleted, "Gamma" takes its place, and after New the list is empty.
    bool HasLevel(const std::string& name) const {
        for (const auto& l : w->Script->Levels.Items)
            if (l->Name == name) return true;
        return false;
    }

    // Stops short of Apply: the field says "Zmieniona" while the level in the script is still
    // "Beta". Tests tell kept, applied and dropped edits apart by that difference.
    void EditLevel() {
        ShowPage(QStringLiteral("Plansze"));
        ChooseLevel(1);
        Type(Edit("edLevelName"), QStringLiteral("Zmieniona"));
    }
    void EditLanguage() {
        ShowPage(QStringLiteral("Języki"));
        ChooseIn(Langs(), 1);
        QPlainTextEdit* memo = LangMemo();
        memo->setFocus();
        // Ctrl+End puts the caret after "Witaj", so the typed line break and word make the text
        // "Witaj\nCześć" and not something in front of the old line.
        QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
        TypeKeys(memo, QStringLiteral("\nCześć"));
    }
    // Needs no Apply, unlike the level fields: typing here changes the script at once, which makes
    // it the shortest way to a changed script with no level or language edits pending.
    void EditNote() {
        ShowPage(QStringLiteral("Wersja"));
        Type(Edit("edNote"), QStringLiteral("niezapisana"));
    }

    // Runs the command with the answers its own steps ask for, when it goes on that far.
    void Run(Cmd cmd, bool languagePage, bool goesOn, bool scriptAsked) {
        // Answers are queued before the click or key, because the boxes and dialogs come up while
        // the command is still running. An answer is queued only for a box that is expected, so a
        // command called off gets none here.
        switch (cmd) {
            case Cmd::ChooseOther:
                // Index 1 is what EditLevel and EditLanguage made current, so 0 on the languages
                // page and 2 on the levels page are real changes of choice, and 1 in the next case
                // is the same entry chosen again.
                languagePage ? ChooseIn(Langs(), 0) : ChooseLevel(2);
                break;
            case Cmd::ChooseSame:
                languagePage ? ChooseIn(Langs(), 1) : ChooseLevel(1);
                break;
            case Cmd::Add:
                // Only a command that goes on reaches the dialog for the new language, and
                // AddLanguage fills it in. When the question is answered "Anuluj", the button is
                // just clicked and no dialog is waited for.
                if (languagePage && goesOn)
                    AddLanguage(QStringLiteral("5"), QStringLiteral("nowy.txt"), true);
                else
                    Click(languagePage ? "SpeedButton13" : "SpeedButton2");
                break;
            case Cmd::Delete:
                // Deleting a level has its own confirmation after the question about the edits.
                // Removing a language has none, so nothing is queued for it.
                if (!languagePage && goesOn) prompts.answers.push_back(true);  // "Czy na pewno"
                Click(languagePage ? "spDellang" : "spDel");
                break;
            case Cmd::New:
                // The question about the script takes the place of this confirmation. With the
                // level edits answered "Nie", the script is unchanged and "Jesteś pewien ?" comes.
                // With "Tak", the Apply has changed the script and kSaveScript comes instead.
                if (goesOn && !scriptAsked) prompts.answers.push_back(true);  // "Jesteś pewien ?"
                Key(Qt::Key_F4);
                break;
            case Cmd::Read:
                // The same file is read again, so a finished Read brings back three levels under
                // their first names.
                if (goesOn) files.openAnswers.push_back(QString::fromStdString(scriptFile));
                Key(Qt::Key_F3);
                break;
            case Cmd::ExitButton:
                Click("SpeedButton7");
                break;
            case Cmd::AltX:
                Key(Qt::Key_X, Qt::AltModifier);
                break;
            case Cmd::CloseButton:
                w->close();
                break;
        }
    }

    // Whether the command did its work (the window closed, the level or language chosen...).
    bool LevelCommandDone(Cmd cmd) const {
        switch (cmd) {
            case Cmd::ChooseOther: return w->Levels->CurrentLevel == &Level(2);
            // Choosing the same level again reloads its fields, so field and level must agree.
            // After "Tak" both say "Zmieniona", after "Nie" both say "Beta". After "Anuluj" the
            // field says "Zmieniona" and the level "Beta", which counts as not done.
            case Cmd::ChooseSame: return Edit("edLevelName")->text() == ToQ(Level(1).Name);
            // The script starts with three levels, so Add leaves four and Delete two.
            case Cmd::Add: return w->Script->Levels.Items.Count() == 4;
            case Cmd::Delete: return w->Script->Levels.Items.Count() == 2;
            case Cmd::New: return w->Script->Levels.Items.Empty();
            case Cmd::Read: return ReadDone();
            // ExitButton, AltX and CloseButton fall here: each has done its work when the window
            // is gone from the screen.
            default: return !w->isVisible();
        }
    }
    bool LanguageCommandDone(Cmd cmd) const {
        switch (cmd) {
            case Cmd::ChooseOther: return w->Languages->CurrentLanguage == Language(0);
            // Compares the memo with the file as it is on disk now. "Tak" has written the new
            // text, "Nie" has put the old text back in the memo, and both agree. After "Anuluj"
            // the memo has a line that the file lacks.
            case Cmd::ChooseSame: return LangMemo()->toPlainText() == MemoText(SplitLines(LangBytes("polski.txt")));
            case Cmd::Add: return w->Script->Languages.Items.Count() == 3;
            case Cmd::Delete: return w->Script->Languages.Items.Count() == 1;
            case Cmd::New: return w->Script->Languages.Items.Empty();
            case Cmd::Read: return ReadDone();
            default: return !w->isVisible();
        }
    }
    // The file read again: nothing current, nothing changed, the file's empty note shown.
    bool ReadDone() const {
        // The count of three held before the command too, so it cannot prove the reading by
        // itself. The proof lies in what the edits had set and the reading clears: a current level
        // or language after EditLevel or EditLanguage, a changed session and a filled note after
        // EditNote.
        return w->Levels->CurrentLevel == nullptr && w->Languages->CurrentLanguage == nullptr && !w->Session->IsChanged() &&
               Edit("edNote")->text().isEmpty() && w->Script->Levels.Items.Count() == 3;
    }
};

// Serves both pages, since Run and the CommandDone checks give the first four commands a meaning
// on each. Nine commands with three answers make 27 cases for the levels and 27 for the languages.
const Cmd kLevelCommands[] = {Cmd::ChooseOther, Cmd::ChooseSame, Cmd::Add,  Cmd::Delete,    Cmd::New,
                              Cmd::Read,        Cmd::ExitButton, Cmd::AltX, Cmd::CloseButton};
const TAnswer kAnswers[] = {TAnswer::Yes, TAnswer::No, TAnswer::Cancel};

using Case = std::tuple<Cmd, TAnswer>;
// Joins the two labels, as in "ChooseOther_Tak" or "Read_Anuluj". Each pair occurs once, which
// keeps the names unique as GoogleTest requires.
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    return std::string(Name(std::get<0>(info.param))) + "_" + Name(std::get<1>(info.param));
}

class LevelEdits : public UnsavedWork, public ::testing::WithParamInterface<Case> {};

TEST_P(LevelEdits, AreAppliedDroppedOrKeptAsAnswered) {
    const auto [cmd, answer] = GetParam();
    EditLevel();
    prompts.choices.push_back(answer);
    const bool goesOn = answer != TAnswer::Cancel;
    // Applying changes the script, so a command that drops the script asks about it next.
    const bool scriptAsked = goesOn && answer == TAnswer::Yes && DropsScript(cmd);
    // "Nie" lets the command go on without a save, so no file dialog has to be answered here.
    // Saving from this question is covered by ScriptChanges.
    if (scriptAsked) prompts.choices.push_back(TAnswer::No);

    Run(cmd, false, goesOn, scriptAsked);

    const auto asked = prompts.Texts(Kind::YesNoCancel);
    // Must stop the test when no question came, since the next line reads the first element.
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked[0], kApplyLevel);
    // Read answered "Tak" asks twice, first to apply and then about the script. Read answered
    // "Nie" asks once, because dropping the edits leaves the script unchanged, and ChooseOther
    // answered "Tak" asks once because the script stays open.
    EXPECT_EQ(asked.size(), scriptAsked ? 2u : 1u);
    EXPECT_EQ(LevelCommandDone(cmd), goesOn);
    if (!goesOn) {
        EXPECT_EQ(Level(1).Name, "Beta");
        EXPECT_EQ(w->Levels->CurrentLevel, &Level(1));
        EXPECT_EQ(Edit("edLevelName")->text(), QStringLiteral("Zmieniona")) << "the edits stay";
        EXPECT_EQ(Levels()->currentIndex(), 1) << "the combo box shows the level edited";
        // After "Tak" the name was applied, but New, Read and Delete then take that level away:
        // the list is emptied, read afresh from a file that was not saved, or loses the entry. The
        // edited name must therefore be gone whichever of the two answers let them go on.
        EXPECT_TRUE(w->LevelEdited());
    } else if (answer == TAnswer::No || cmd == Cmd::New || cmd == Cmd::Read || cmd == Cmd::Delete) {
        EXPECT_FALSE(HasLevel("Zmieniona"));
    } else {
        // Left are "Tak" with a command that keeps the level, and "Tak" with a way out. In the
        // latter case the window is hidden but its script can still be looked at.
        EXPECT_EQ(Level(1).Name, "Zmieniona");
    }
}

INSTANTIATE_TEST_SUITE_P(UnsavedWork, LevelEdits,
                         ::testing::Combine(::testing::ValuesIn(kLevelCommands), ::testing::ValuesIn(kAnswers)),
                         CaseName);

class LanguageEdits : public UnsavedWork, public ::testing::WithParamInterface<Case> {};

TEST_P(LanguageEdits, AreSavedDroppedOrKeptAsAnswered) {
    const auto [cmd, answer] = GetParam();
    EditLanguage();
    prompts.choices.push_back(answer);
    const bool goesOn = answer != TAnswer::Cancel;

    // The last argument is false even after "Tak", because saving a language file does not change
    // the script. New therefore still asks its own "Jesteś pewien ?", and Run queues the answer.
    Run(cmd, true, goesOn, false);

    const auto asked = prompts.Texts(Kind::YesNoCancel);
    EXPECT_EQ(asked, std::vector<QString>{kSaveLanguage}) << "saving a language file leaves the script as it was";
    EXPECT_EQ(LanguageCommandDone(cmd), goesOn);
    // The bytes 9C and E6 are "ś" and "ć" in Windows-1250, so the file is not written as UTF-8.
    // The saved text also ends with a line break that the memo does not show. "Nie" and "Anuluj"
    // must both leave the file as it was.
    EXPECT_EQ(LangBytes("polski.txt"), answer == TAnswer::Yes ? "Witaj\r\nCze\x9C\xE6\r\n" : "Witaj\r\n");
    if (!goesOn) {
        EXPECT_EQ(w->Languages->CurrentLanguage, Language(1));
        EXPECT_EQ(LangMemo()->toPlainText(), QStringLiteral("Witaj\nCześć")) << "the edits stay";
        EXPECT_EQ(Langs()->currentIndex(), 1) << "the combo box shows the language edited";
    }
}

INSTANTIATE_TEST_SUITE_P(UnsavedWork, LanguageEdits,
                         ::testing::Combine(::testing::ValuesIn(kLevelCommands), ::testing::ValuesIn(kAnswers)),
                         CaseName);

// The script question: "Tak" saves first, and a save the user calls off calls the command
// off too.
enum class ScriptAnswer { Saved, SaveCancelled, No, Cancel };

using ScriptCase = std::tuple<Cmd, ScriptAnswer>;

class ScriptChanges : public UnsavedWork, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(ScriptChanges, AreSavedDroppedOrKeptAsAnswered) {
    const auto [cmd, answer] = GetParam();
    // No level or language edits are pending, so the question about the script is the only one to
    // expect.
    EditNote();
    ASSERT_TRUE(w->Session->IsChanged());
    // Nothing is at this path yet, so the mere existence of the file later proves that a save took
    // place.
    const std::string saved = dir.File("zapisany.txt");
    switch (answer) {
        case ScriptAnswer::Saved:
            prompts.choices.push_back(TAnswer::Yes);
            // Saving goes through the file dialog, so "Tak" needs a second answer, the path to
            // save under.
            files.saveAnswers.push_back(QString::fromStdString(saved));
            break;
        case ScriptAnswer::SaveCancelled:
            prompts.choices.push_back(TAnswer::Yes);
            // An empty optional stands for a file dialog that the user cancelled. The question
            // itself was answered "Tak", yet the command must not go on.
            files.saveAnswers.push_back(std::nullopt);
            break;
        case ScriptAnswer::No:
            prompts.choices.push_back(TAnswer::No);
            break;
        case ScriptAnswer::Cancel:
            prompts.choices.push_back(TAnswer::Cancel);
            break;
    }
    const bool goesOn = answer == ScriptAnswer::Saved || answer == ScriptAnswer::No;

    // The page argument has no effect here: Run looks at it only for the commands from ChooseOther
    // to Delete, and none of them is in this suite. The final true keeps Run from queueing an
    // answer to "Jesteś pewien ?".
    Run(cmd, false, goesOn, true);

    EXPECT_EQ(prompts.Texts(Kind::YesNoCancel), std::vector<QString>{kSaveScript});
    EXPECT_TRUE(prompts.Texts(Kind::Question).empty()) << "the question stands in for \"Jesteś pewien ?\"";
    EXPECT_EQ(LevelCommandDone(cmd), goesOn);
    EXPECT_EQ(fs::exists(saved), answer == ScriptAnswer::Saved);
    if (answer == ScriptAnswer::Saved) {
        // The note is saved as a comment line of the script, after a semicolon and two spaces.
        // Finding it shows that the changed script was written and not just any file.
        EXPECT_NE(TempDir::Read(saved).find(";  niezapisana\r\n"), std::string::npos);
    }
    if (!goesOn) {
        EXPECT_TRUE(w->Session->IsChanged());
        EXPECT_EQ(Edit("edNote")->text(), QStringLiteral("niezapisana"));
    }
}

std::string ScriptCaseName(const ::testing::TestParamInfo<ScriptCase>& info) {
    // Indexed by the enum's numeric value, so the labels must stand in the order of ScriptAnswer,
    // and a new answer needs its label at the same position.
    const char* answers[] = {"Saved", "SaveCancelled", "No", "Cancel"};
    return std::string(Name(std::get<0>(info.param))) + "_" + answers[static_cast<int>(std::get<1>(info.param))];
}

// The same five commands that DropsScript picks, listed by hand, so a change to one has to be made
// in the other. With four answers each they make 20 cases.
const Cmd kScriptCommands[] = {Cmd::New, Cmd::Read, Cmd::ExitButton, Cmd::AltX, Cmd::CloseButton};

INSTANTIATE_TEST_SUITE_P(
    UnsavedWork, ScriptChanges,
    ::testing::Combine(::testing::ValuesIn(kScriptCommands),
                       ::testing::Values(ScriptAnswer::Saved, ScriptAnswer::SaveCancelled, ScriptAnswer::No,
                                         ScriptAnswer::Cancel)),
    ScriptCaseName);

// The three questions come in order; "Anuluj" at the last still leaves the first two's work
// done.
TEST_F(UnsavedWork, EveryKindOfUnsavedWorkIsAskedAboutInTurn) {
    // The language is edited first and the level second, yet the level is asked about first. The
    // order of the questions is thus the window's own and does not follow the order of the edits.
    EditLanguage();
    EditLevel();
    // The script has no changes of its own at first. Answering "Tak" to the level question applies
    // the name and changes the script, and that is what brings up the third question.
    prompts.choices = {TAnswer::Yes, TAnswer::Yes, TAnswer::Cancel};
    Click("SpeedButton7");
    // The extra parentheses are needed because the preprocessor would take the commas inside the
    // braces for separators between macro arguments.
    EXPECT_EQ(prompts.Texts(Kind::YesNoCancel), (std::vector<QString>{kApplyLevel, kSaveLanguage, kSaveScript}));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(Level(1).Name, "Zmieniona");
    EXPECT_EQ(LangBytes("polski.txt"), "Witaj\r\nCze\x9C\xE6\r\n");
}

// An "Apply" that fails stops the command it was asked for.
TEST_F(UnsavedWork, AFailedApplyStopsTheCommand) {
    EditLevel();
    // The track must be a number, so "ab" makes the Apply fail, but only after the name has been
    // stored. This leaves the half-done Apply that the checks below look at.
    Type(Edit("edLevelSnd"), QStringLiteral("ab"));
    prompts.choices.push_back(TAnswer::Yes);
    ChooseLevel(2);
    EXPECT_EQ(prompts.Texts(Kind::ErrorReport), std::vector<QString>{QStringLiteral("'ab' is not a valid integer value.")});
    EXPECT_EQ(w->Levels->CurrentLevel, &Level(1));
    EXPECT_EQ(Levels()->currentIndex(), 1);
    // Cut short, the Apply stored the name: a change like any other, which undoes.
    EXPECT_EQ(Level(1).Name, "Zmieniona");
    // Still the 2 from "Level=data\beta,2", since the bad text never became a number.
    EXPECT_EQ(Level(1).Track, 2);
    EXPECT_TRUE(w->Session->IsChanged());
    EXPECT_EQ(ShownTitle(), QStringLiteral("Edytor skryptów do DARO*"));
    // Undo is itself a command that would drop the pending edits, so it asks first. The answer has
    // to be queued before it is triggered.
    prompts.choices.push_back(TAnswer::No);  // the group still holds the bad track
    Undo();
    EXPECT_EQ(Level(1).Name, "Beta");
    EXPECT_FALSE(w->Session->IsChanged());
    // The group is filled again from the level, so neither the typed name nor the dropped edits
    // remain in it.
    EXPECT_EQ(Edit("edLevelName")->text(), QStringLiteral("Beta"));
}

// The camera dialog shows fifteen digits of a value that may hold more: OK with nothing
// typed keeps the camera to the last bit and is no step; a field typed changes only itself.
TEST_F(UnsavedWork, TheCameraDialogAcceptedAsShownChangesNothing) {
    ReadText(CrLf({"[Title]", "[Options]", "[Language]", "[Level]", "Name=Alfa",
                   "LoadCamera=0.12345678901234567,1,2,3,4,5,6"}));
    // A copy and not a reference, so it keeps the values as read while the dialog works on the
    // level.
    const TCamera read = Level(0).LoadCamera;
    // Compares exactly, not within a tolerance. If reading had already rounded the value, the
    // checks below would pass without proving anything.
    ASSERT_EQ(read.X1, 0.12345678901234567);
    // Takes one showing of the dialog from start to finish. Opening it blocks until it closes, so
    // the steps inside are handed to OnModal before the click that opens it. A null field means
    // that OK is pressed with nothing typed.
    const auto accept = [&](const char* field, const QString& text) {
        ChooseLevel(0);
        OnModal(
            [&](QDialog& d) {
                if (field) Retype(d.findChild<QLineEdit*>(QString::fromLatin1(field)), text);
                QTest::mouseClick(d.findChild<QToolButton*>("SpeedButton1"), Qt::LeftButton);
            },
            [&] { Click("SpeedButton12"); });
    };
    accept(nullptr, {});
    // To fifteen digits 0.12345678901234567 reads 0.123456789012346, a different number. Turning
    // the shown text back into a value would change the camera and fail here.
    EXPECT_EQ(Level(0).LoadCamera, read);
    EXPECT_EQ(w->Session->Stack().count(), 0);
    EXPECT_FALSE(w->Session->IsChanged());

    // None of the numbers read is 9, so this is a real change whichever of them the field held.
    accept("edRoom", QStringLiteral("9"));
    TCamera changed = read;
    changed.Room = 9;
    EXPECT_EQ(Level(0).LoadCamera, changed) << "the other fields keep their values whole";
    EXPECT_EQ(w->Session->Stack().count(), 1);
    EXPECT_TRUE(prompts.shown.empty());
}

// Each change in one showing of the items dialog is a step of its own, whose Undo brings
// back the lists as they were just before it.
TEST_F(UnsavedWork, EachChangeInOneShowingOfTheItemsDialogIsItsOwnStep) {
    // Reads the level itself and not the dialog's lists, puzzles first and then keys. Called while
    // the dialog is open, it shows that each change reaches the level at once and not only on OK.
    const auto names = [this] {
        QStringList out;
        for (const OwnedList<TItem>* list : {&Level(0).Puzzles, &Level(0).Keys})
            for (const auto& item : *list) out << ToQ(item->Name);
        return out;
    };
    ChooseLevel(0);
    // Starts with the state before any change, so seen[i] is the state after i steps. The undo and
    // redo loops below index it that way.
    std::vector<QStringList> seen{names()};
    prompts.answers.push_back(true);  // "Czy na pewno chcesz usunąć ?"
    OnModal(
        [&](QDialog& d) {
            const auto press = [&](const char* listName) {
                QListWidget* list = d.findChild<QListWidget*>(listName);
                // Item views take mouse events in their viewport, so the click goes there. The key
                // list is empty at first and has no item to aim at, hence the fixed point near its
                // corner.
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  list->count() > 0 ? list->visualItemRect(list->item(0)).center() : QPoint(5, 5));
            };
            press("lsKey");
            {
                // Set up before the action is triggered, because the trigger does not return until
                // the item editor closes. The braces end this helper's life before the next one is
                // made for the second editor.
                TNextModal<TfrItem> editor([](TfrItem& e) {
                    Retype(e.findChild<QLineEdit*>("edName"), QStringLiteral("Klucz 2"));
                    Retype(e.findChild<QLineEdit*>("edNr1"), QStringLiteral("3"));
                    QTest::mouseClick(e.findChild<QToolButton*>("SpeedButton1"), Qt::LeftButton);
                });
                d.findChild<QAction*>("Dodaj1")->trigger();
            }
            seen.push_back(names());
            press("lsPuzzle");
            {
                TNextModal<TfrItem> editor([](TfrItem& e) {
                    Retype(e.findChild<QLineEdit*>("edName"), QStringLiteral("Zamek"));
                    QTest::mouseClick(e.findChild<QToolButton*>("SpeedButton1"), Qt::LeftButton);
                });
                d.findChild<QAction*>("Wlasciwosci1")->trigger();
            }
            seen.push_back(names());
            press("lsPuzzle");
            d.findChild<QAction*>("Usu1")->trigger();
            seen.push_back(names());
            QTest::mouseClick(d.findChild<QToolButton*>("SpeedButton1"), Qt::LeftButton);
        },
        [&] { Click("SpeedButton8"); });
    // Adding a key gives "Klucz 2", renaming the puzzle turns "Klucz" into "Zamek", and deleting
    // the puzzle leaves only the key. This has to stop the test on failure, since the loops below
    // read seen[0] to seen[3].
    ASSERT_EQ(seen, (std::vector<QStringList>{{"Klucz"}, {"Klucz", "Klucz 2"}, {"Zamek", "Klucz 2"}, {"Klucz 2"}}));
    ASSERT_EQ(w->Session->Stack().count(), 3);
    for (int i = 2; i >= 0; --i) {
        // Runs backwards: the first Undo takes back the deletion and must give seen[2], the last
        // takes back the added key and must give seen[0].
        Undo();
        EXPECT_EQ(names(), seen[static_cast<std::size_t>(i)]) << "undo to " << i;
    }
    EXPECT_FALSE(w->Session->IsChanged());
    for (int i = 1; i <= 3; ++i) {
        Redo();
        EXPECT_EQ(names(), seen[static_cast<std::size_t>(i)]) << "redo to " << i;
    }
}

// The mouse wheel over a combo box chooses too, and is asked about the same way.
TEST_F(UnsavedWork, TheWheelOverAComboBoxAsksBeforeChoosing) {
    EditLanguage();
    EditLevel();
    // The levels come first because EditLevel has left their page showing. The languages need
    // their page brought up before the wheel can be used there.
    for (QComboBox* cb : {Levels(), Langs()}) {
        SCOPED_TRACE(cb->objectName().toStdString());
        if (cb == Langs()) ShowPage(QStringLiteral("Języki"));
        prompts.choices.push_back(TAnswer::Cancel);
        const QPointF at = cb->rect().center();
        // An angle of 120 is one notch of an ordinary wheel. Turned away from the user it moves a
        // combo box one entry up, from 1 to 0, so an unasked choice would show in the index.
        QWheelEvent wheel(at, cb->mapToGlobal(at), {}, {0, 120}, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(cb, &wheel);
        // The list of boxes is not cleared between the rounds, so the second round counts the
        // first one's question as well.
        EXPECT_EQ(prompts.Texts(Kind::YesNoCancel).size(), cb == Levels() ? 1u : 2u);
        EXPECT_EQ(cb->currentIndex(), 1) << "called off, the choice is undone";
    }
    EXPECT_EQ(w->Levels->CurrentLevel, &Level(1));
    EXPECT_EQ(w->Languages->CurrentLanguage, Language(1));
}

// With nothing unsaved every command runs as it always did: no question of these.
TEST_F(UnsavedWork, NothingUnsavedAsksNothingMore) {
    ChooseLevel(1);
    ChooseLevel(2);
    Click("SpeedButton2");  // a change of the script...
    SaveAs(QString::fromStdString(dir.File("zapisany.txt")));  // ...saved
    ShowPage(QStringLiteral("Języki"));
    ChooseIn(Langs(), 1);
    ChooseIn(Langs(), 0);
    files.openAnswers.push_back(QString::fromStdString(scriptFile));
    Key(Qt::Key_F3);
    // Declines the confirmation of New, so the script stays and the exit that follows starts from
    // an open, unchanged script.
    prompts.answers.push_back(false);
    Key(Qt::Key_F4);
    Click("SpeedButton7");
    EXPECT_TRUE(prompts.Texts(Kind::YesNoCancel).empty());
    // Exactly one plain question, the one from New: neither reading the file nor leaving asks when
    // nothing is unsaved.
    EXPECT_EQ(prompts.Texts(Kind::Question), std::vector<QString>{QStringLiteral("Jesteś pewien ?")});
    EXPECT_FALSE(w->isVisible());
}

// --- What counts as a change --------------------------------------------------------------

struct ChangeCase {
    // Also becomes the name of the generated test, so it must be unique and free of spaces and
    // punctuation.
    const char* name;
    std::function<void(UnsavedWork&)> act;
    bool changed;
    // Without this GoogleTest would print the parameter as raw bytes, as it has no other way to
    // show a struct that holds a function.
    friend void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }
};

// Adds the dialog helpers that the table of cases calls. The cases receive an UnsavedWork and cast
// it down to this class, which is valid because the tests that run them are WhatChanges tests.
class WhatChanges : public UnsavedWork, public ::testing::WithParamInterface<ChangeCase> {
public:
    // Opens a level dialog from its button, types into one of its fields when given one,
    // and closes it with the button named.
    void InDialog(const char* opener, const char* closer, const char* field = nullptr,
                  const QString& text = {}) {
        ChooseLevel(0);
        OnModal(
            [&](QDialog& d) {
                if (field) {
                    auto* edit = d.findChild<QWidget*>(QString::fromLatin1(field));
                    ASSERT_NE(edit, nullptr) << field;
                    // The name may belong to a line edit or to a larger widget with a line edit
                    // inside. Either way the keys must go to the line edit.
                    QLineEdit* line = qobject_cast<QLineEdit*>(edit) ? qobject_cast<QLineEdit*>(edit)
                                                                      : edit->findChild<QLineEdit*>();
                    ASSERT_NE(line, nullptr) << field;
                    // The old text is removed first, so that "99" replaces the value shown and is
                    // not added to it.
                    line->selectAll();
                    QTest::keyClick(line, Qt::Key_Delete);
                    QTest::keyClicks(line, text);
                }
                QTest::mouseClick(d.findChild<QToolButton*>(closer), Qt::LeftButton);
            },
            [&] { Click(opener); });
    }
    // In the items dialog, on the level's one puzzle, "Wlasciwosci" with the item editor
    // closed by OK, after `edit` on it.
    void ItemProperties(const std::function<void(TfrItem&)>& edit = {}) {
        ChooseLevel(0);
        OnModal(
            [&](QDialog& d) {
                QListWidget* list = d.findChild<QListWidget*>("lsPuzzle");
                // Needs a first item in the list. Level 0 has its one puzzle "Klucz" there.
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  list->visualItemRect(list->item(0)).center());
                {
                    TNextModal<TfrItem> editor([&](TfrItem& e) {
                        // With no function given, the editor is accepted just as it opened. That
                        // must count as no change even though both dialogs were closed with OK.
                        if (edit) edit(e);
                        QTest::mouseClick(e.findChild<QToolButton*>("SpeedButton1"), Qt::LeftButton);
                    });
                    d.findChild<QAction*>("Wlasciwosci1")->trigger();
                }
                QTest::mouseClick(d.findChild<QToolButton*>("SpeedButton1"), Qt::LeftButton);
            },
            [&] { Click("SpeedButton8"); });
    }
    // Removes the level's one item in the items dialog.
    void RemoveItem() {
        ChooseLevel(0);
        // Queued before the dialog opens, since the confirmation comes up from inside it.
        prompts.answers.push_back(true);
        OnModal(
            [&](QDialog& d) {
                QListWidget* list = d.findChild<QListWidget*>("lsPuzzle");
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  list->visualItemRect(list->item(0)).center());
                d.findChild<QAction*>("Usu1")->trigger();
                QTest::mouseClick(d.findChild<QToolButton*>("SpeedButton1"), Qt::LeftButton);
            },
            [&] { Click("SpeedButton8"); });
        // Makes sure that the item really went, so the case does not pass or fail on a removal
        // that never took place.
        ASSERT_TRUE(Level(0).Puzzles.Empty());
    }
};

TEST_P(WhatChanges, MarkTheScriptChangedAndTheCaption) {
    const auto& c = GetParam();
    c.act(*this);
    EXPECT_EQ(w->Session->IsChanged(), c.changed);
    EXPECT_EQ(ShownTitle(), c.changed ? QStringLiteral("Edytor skryptów do DARO*") : QStringLiteral("Edytor skryptów do DARO"));
    if (!c.changed) return;
    // Cases that change nothing have returned already. For the rest, a save must take the asterisk
    // off the caption again.
    SaveAs(QString::fromStdString(dir.File("zapisany.txt")));
    EXPECT_TRUE(prompts.Texts(Kind::Error).empty()) << "every edit here is one the save takes";
    EXPECT_FALSE(w->Session->IsChanged());
    EXPECT_EQ(ShownTitle(), QStringLiteral("Edytor skryptów do DARO"));
}

// Every change is one step: undone, the script compiles to the text before it, byte for
// byte, and is saved again; done again, to the text after it.
TEST_P(WhatChanges, IsOneStepThatUndoesAndRedoes) {
    const auto& c = GetParam();
    // Compiling is not a change itself, as the "Compile" case checks, so it can be used before,
    // between and after the steps without adding to the undo stack.
    const auto compiled = [this] {
        Click("SpeedButton6");
        return Memo()->toPlainText();
    };
    const QString before = compiled();
    c.act(*this);
    const QString after = compiled();
    if (!c.changed) {
        EXPECT_EQ(w->Session->Stack().count(), 0) << "no step";
        return;
    }
    // The count is one however much was typed: the "Note" case enters a word of eleven letters,
    // and a step for each letter would fail here.
    ASSERT_EQ(w->Session->Stack().count(), 1) << "one step";
    // The "&" marks the menu's shortcut letter. Only the start is compared because a description
    // of the step, different for each case, comes after the colon.
    EXPECT_TRUE(Action("Cofnij1")->text().startsWith(QStringLiteral("&Cofnij: "))) << Action("Cofnij1")->text().toStdString();
    EXPECT_TRUE(Action("Cofnij1")->isEnabled());
    EXPECT_FALSE(Action("Ponow1")->isEnabled());

    Undo();
    EXPECT_EQ(compiled(), before);
    // Going back to the state as read counts as unchanged, although the step is still there to be
    // redone.
    EXPECT_FALSE(w->Session->IsChanged());
    EXPECT_EQ(ShownTitle(), QStringLiteral("Edytor skryptów do DARO"));
    EXPECT_FALSE(Action("Cofnij1")->isEnabled());
    EXPECT_TRUE(Action("Ponow1")->text().startsWith(QStringLiteral("&Ponów: "))) << Action("Ponow1")->text().toStdString();

    Redo();
    EXPECT_EQ(compiled(), after);
    EXPECT_TRUE(w->Session->IsChanged());
    EXPECT_EQ(ShownTitle(), QStringLiteral("Edytor skryptów do DARO*"));
    EXPECT_TRUE(prompts.Texts(Kind::Error).empty());
}

INSTANTIATE_TEST_SUITE_P(
    UnsavedWork, WhatChanges,
    ::testing::Values(
        ChangeCase{"Apply",
                   [](UnsavedWork& t) {
                       // Typing in the legend alone would change nothing in the script, as the
                       // "LevelEditNotApplied" case shows. The click on SpeedButton9 applies it
                       // and makes the step.
                       t.ChooseLevel(0);
                       t.Type(t.Edit("edLegend"), QStringLiteral("nowa"));
                       t.Click("SpeedButton9");
                   },
                   true},
        ChangeCase{"ApplyUnchanged", [](UnsavedWork& t) { t.ChooseLevel(0); t.Click("SpeedButton9"); }, false},
        ChangeCase{"AddLevel", [](UnsavedWork& t) { t.Click("SpeedButton2"); }, true},
        ChangeCase{"DeleteLevel",
                   [](UnsavedWork& t) { t.ChooseLevel(0); t.prompts.answers.push_back(true); t.Click("spDel"); }, true},
        ChangeCase{"DeleteAnsweredNo",
                   [](UnsavedWork& t) { t.ChooseLevel(0); t.prompts.answers.push_back(false); t.Click("spDel"); }, false},
        ChangeCase{"ColourAccepted",
                   [](UnsavedWork& t) { static_cast<WhatChanges&>(t).InDialog("SpeedButton11", "SpeedButton1", "edR", "99"); },
                   true},
        ChangeCase{"ColourAcceptedUnchanged",
                   [](UnsavedWork& t) { static_cast<WhatChanges&>(t).InDialog("SpeedButton11", "SpeedButton1"); }, false},
        ChangeCase{"ColourCancelled", [](UnsavedWork& t) { static_cast<WhatChanges&>(t).InDialog("SpeedButton11", "SpeedButton2"); }, false},
        ChangeCase{"CameraAccepted",
                   [](UnsavedWork& t) { static_cast<WhatChanges&>(t).InDialog("SpeedButton12", "SpeedButton1", "edRoom", "7"); },
                   true},
        ChangeCase{"CameraCancelled", [](UnsavedWork& t) { static_cast<WhatChanges&>(t).InDialog("SpeedButton12", "SpeedButton2"); }, false},
        ChangeCase{"ItemsDialogClosedUnchanged", [](UnsavedWork& t) { static_cast<WhatChanges&>(t).InDialog("SpeedButton8", "SpeedButton1"); }, false},
        ChangeCase{"ItemRemoved", [](UnsavedWork& t) { static_cast<WhatChanges&>(t).RemoveItem(); }, true},
        ChangeCase{"ItemPropertiesUnchanged", [](UnsavedWork& t) { static_cast<WhatChanges&>(t).ItemProperties(); }, false},
        ChangeCase{"ItemPropertiesChanged",
                   [](UnsavedWork& t) {
                       // The outer function changes the text inside the item editor, and
                       // ItemProperties then closes both dialogs with OK. The new name differs
                       // from "Klucz", so unlike the case before it this one must give a step.
                       static_cast<WhatChanges&>(t).ItemProperties([](TfrItem& e) {
                           Retype(e.findChild<QLineEdit*>("edName"), QStringLiteral("Zamek"));
                       });
                   },
                   true},
        ChangeCase{"LanguageAdded",
                   [](UnsavedWork& t) {
                       t.ShowPage(QStringLiteral("Języki"));
                       t.AddLanguage(QStringLiteral("5"), QStringLiteral("nowy.txt"), true);
                   },
                   true},
        ChangeCase{"LanguageAddCancelled",
                   [](UnsavedWork& t) {
                       t.ShowPage(QStringLiteral("Języki"));
                       // Fills in the same number and file name as the case above and differs only
                       // in the last argument, so what was typed into a cancelled dialog must
                       // leave no trace.
                       t.AddLanguage(QStringLiteral("5"), QStringLiteral("nowy.txt"), false);
                   },
                   false},
        ChangeCase{"LanguageRemoved",
                   [](UnsavedWork& t) {
                       t.ShowPage(QStringLiteral("Języki"));
                       // A language has to be chosen before it can be removed. No answer is
                       // queued, because with the memo untouched the removal asks nothing.
                       t.ChooseIn(t.Langs(), 0);
                       t.Click("spDellang");
                   },
                   true},
        ChangeCase{"Note", [](UnsavedWork& t) { t.EditNote(); }, true},
        ChangeCase{"TitleLevel",
                   [](UnsavedWork& t) { t.ShowPage(QStringLiteral("Menu")); t.Type(t.Edit("edTitleLevel"), QStringLiteral("x")); }, true},
        ChangeCase{"TitleTrack",
                   [](UnsavedWork& t) { t.ShowPage(QStringLiteral("Menu")); t.Type(t.Edit("edTitleSnd"), QStringLiteral("4")); }, true},
        ChangeCase{"TitleCamera",
                   [](UnsavedWork& t) { t.ShowPage(QStringLiteral("Menu")); t.Type(t.Edit("edZ2"), t.Typed(2.5)); }, true},
        ChangeCase{"OptionBox",
                   [](UnsavedWork& t) { t.ShowPage(QStringLiteral("Opcje")); t.Toggle(t.Box("CheckBox4")); }, true},
        ChangeCase{"LanguageMemoTyping", [](UnsavedWork& t) { t.EditLanguage(); }, false},
        ChangeCase{"LevelEditNotApplied", [](UnsavedWork& t) { t.EditLevel(); }, false},
        ChangeCase{"Compile", [](UnsavedWork& t) { t.Click("SpeedButton6"); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
