// The languages page: choosing a language loads its file into the memo (offering to create
// a missing one), "Zapisz" writes the memo back, "Dodaj" adds through the new language
// dialog, "Usuń" takes the current language out of the list. Real input on the real window.
#include <QDir>

#include "OknoFixture.h"
#include "Texts.h"

namespace fs = std::filesystem;

namespace {

// "Zażółć gęślą jaźń" and "ŁÓDŹ" in code page 1250, CR LF after each line.
const std::string kPolski = "Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1\r\n\xA3\xD3\x44\x8F\r\n";
// CR LF in the file becomes a single \n in the memo, and the CR LF that ends the last line adds no
// empty line. So kPolski, with two line ends, is shown as two lines with one \n between them.
const QString kPolskiShown = QStringLiteral("Zażółć gęślą jaźń\nŁÓDŹ");
const std::string kEnglish = "Hello\r\nWorld\r\n";
const QString kEnglishShown = QStringLiteral("Hello\nWorld");
// Held as narrow UTF-8 bytes, so tests convert it with QString::fromUtf8 before comparing it with
// a prompt's text.
const char* const kQuestion = "Nie znaleziono pliku. Czy stworzyć go ?";

// Each test starts with two languages listed, english.txt in row 0 and polski.txt in row 1, none
// of them current and neither file on disk. A test writes the files it needs before it chooses a
// row, since choosing a language whose file is missing asks a question. Answers are queued in
// prompts before the click that raises the prompt: answers for yes/no questions, choices for the
// three-way one about unsaved edits.
class LanguagesPage : public OknoFixture {
protected:
    // Kept equal to w->Opcje->ScriptDir by UseScriptDir. WriteLang, LangBytes and the folder
    // checks resolve names against this copy, so setting just one of the two would make a test
    // look in a folder the window does not use.
    fs::path scriptDir;

    void SetUp() override {
        OknoFixture::SetUp();
        CreateForms();
        // The language files live apart from the script and opcje.dat, so that whatever
        // lands in their folder is seen.
        UseScriptDir(dir.Path() / "jezyki");
        // UseScriptDir records the folder without making it, so it is made here. A test that wants
        // a folder that does not exist calls UseScriptDir alone.
        fs::create_directories(scriptDir);
        ReadLanguages({"File=0,english.txt", "File=1,polski.txt"});
        ShowPage(QStringLiteral("Języki"));
    }

    // Changes the fixture's copy and the window's setting together. The path is stored as given,
    // whether or not the folder exists.
    void UseScriptDir(const fs::path& folder) {
        scriptDir = folder;
        w->Opcje->ScriptDir = folder.string();
        ASSERT_EQ(w->Opcje->ScriptDir.str(), folder.string()) << "the setting holds it whole";
    }

    // Reads a script whose language section has these lines.
    void ReadLanguages(const std::vector<std::string>& fileLines) {
        std::vector<std::string> lines = {"[Title]", "[Options]", "[Language]"};
        lines.insert(lines.end(), fileLines.begin(), fileLines.end());
        lines.insert(lines.end(), {"[Level]", "Name=Alfa", "Level=data\\alfa,1"});
        ReadText(CrLf(lines));
        ASSERT_TRUE(prompts.shown.empty());
        // One item for each File= line, in the same order, lets tests use the position of a line
        // as the argument of Language and Choose.
        ASSERT_EQ(w->Script->Languages.Items.Count(), fileLines.size());
    }

    // Binary mode keeps CR LF and code page 1250 bytes exactly as given on every platform. The
    // stream is a temporary, closed at the end of its statement, so the file is complete before
    // the path is returned. A file already there under that name is overwritten.
    std::string WriteLang(const std::string& name, const std::string& bytes) const {
        const std::string path = (scriptDir / name).string();
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    std::string LangBytes(const std::string& name) const { return TempDir::Read((scriptDir / name).string()); }

    QComboBox* Combo() const { return Find<QComboBox>("cbLang"); }
    QPlainTextEdit* LangMemo() const { return Find<QPlainTextEdit>("mnLang"); }
    // Looks up by position in the list, not by the language's Number. The pointer is compared with
    // CurrentLanguage by identity, and positions shift once a language has been taken out.
    TLanguage* Language(std::size_t i) const { return &w->Script->Languages.Items[i]; }

    void Choose(int row) { ChooseIn(Combo(), row); }

    // Replaces the memo's text by typing, as the user does.
    void Retype(const QString& text) {
        QPlainTextEdit* memo = LangMemo();
        // A disabled memo takes no keys, so this stops the helper here instead of failing later on
        // text that was never typed.
        ASSERT_TRUE(memo->isEnabled());
        memo->setFocus();
        QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(memo, Qt::Key_Delete);
        TypeKeys(memo, text);
        // Confirms that the whole old text went and that each \n in the argument arrived as a line
        // break. An ASSERT in a helper leaves the helper but not the test that called it.
        ASSERT_EQ(memo->toPlainText(), text);
    }

    void Add(const QString& number, const QString& file, bool ok) { AddLanguage(number, file, ok); }

    // The first two arguments stay fixed because ReadLanguages gives the script one level and no
    // test here chooses it. The last one, for the language controls, is what varies.
    void ExpectLanguageControls(bool enabled) const { ExpectEnabling(false, true, enabled); }
};

}  // namespace

// --- Choosing a language -----------------------------------------------------------------

TEST_F(LanguagesPage, ChoosingALanguageShowsItsFileAndZapiszWritesTheSameBytesBack) {
    WriteLang("english.txt", kEnglish);
    WriteLang("polski.txt", kPolski);
    // Reading a script makes no language current, even with two in the list, so the controls start
    // disabled.
    ExpectLanguageControls(false);

    Choose(1);
    EXPECT_EQ(w->Languages->CurrentLanguage, Language(1));
    EXPECT_EQ(LangMemo()->toPlainText(), kPolskiShown);
    ExpectLanguageControls(true);

    Click("spSaveLang");
    EXPECT_EQ(LangBytes("polski.txt"), kPolski);
    // The .bak appears although the bytes written equal those replaced: saving keeps the earlier
    // version without regard to whether the text was edited.
    EXPECT_EQ(Entries(scriptDir), (std::set<std::string>{"english.txt", "polski.txt", "polski.txt.bak"}));

    Choose(0);
    EXPECT_EQ(w->Languages->CurrentLanguage, Language(0));
    EXPECT_EQ(LangMemo()->toPlainText(), kEnglishShown);
    EXPECT_TRUE(prompts.shown.empty());
}

// Whatever line ends the file has, the same lines come back, each ended by CR LF.
struct Roundtrip {
    // Becomes the end of the test's name, so it must be unique in the suite and hold nothing but
    // letters, digits and underscores, as GoogleTest requires.
    const char* label;
    std::string file;
    QString shown;
    std::string saved;
};

class LanguageRoundtrip : public LanguagesPage, public ::testing::WithParamInterface<Roundtrip> {};

TEST_P(LanguageRoundtrip, ZapiszWithoutEditsWritesTheLinesBackWithCrLf) {
    const Roundtrip& c = GetParam();
    WriteLang("english.txt", c.file);
    Choose(0);
    EXPECT_EQ(LangMemo()->toPlainText(), c.shown);
    Click("spSaveLang");
    EXPECT_EQ(LangBytes("english.txt"), c.saved);
    EXPECT_TRUE(prompts.shown.empty());
}

// In the first case a lone LF and a lone CR each end a line, so "jeden\ndwa\rtrzy" is three lines,
// and the last gains the CR LF it lacked. In the second, "a\r\n\r\n" is the line "a" and an empty
// line, shown as "a\n"; losing that empty line on load or save would shorten the file.
INSTANTIATE_TEST_SUITE_P(
    Files, LanguageRoundtrip,
    ::testing::Values(Roundtrip{"LineFeedsAndNoLastEnd", "jeden\ndwa\rtrzy", QStringLiteral("jeden\ndwa\ntrzy"),
                                "jeden\r\ndwa\r\ntrzy\r\n"},
                      Roundtrip{"EmptyLastLine", "a\r\n\r\n", QStringLiteral("a\n"), "a\r\n\r\n"},
                      Roundtrip{"EmptyLinesInside", "\r\n\r\nb\r\n", QStringLiteral("\n\nb"), "\r\n\r\nb\r\n"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(LanguagesPage, AMissingFileAnsweredYesIsCreatedEmptyInTheScriptFolder) {
    WriteLang("english.txt", kEnglish);
    Choose(0);
    // Queued first, because the question is raised and answered while Choose is still running.
    prompts.answers.push_back(true);
    Choose(1);

    EXPECT_EQ(prompts.Texts(Kind::Question), std::vector<QString>{QString::fromUtf8(kQuestion)});
    EXPECT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(w->Languages->CurrentLanguage, Language(1));
    // The memo held the English text a moment ago, so an empty memo shows that the new file
    // replaced it.
    EXPECT_EQ(LangMemo()->toPlainText(), "");
    ASSERT_TRUE(fs::exists(scriptDir / "polski.txt"));
    EXPECT_EQ(LangBytes("polski.txt"), "");
    EXPECT_EQ(Entries(scriptDir), (std::set<std::string>{"english.txt", "polski.txt"}));
    EXPECT_FALSE(fs::exists(dir.Path() / "polski.txt")) << "created in the current folder";
    ExpectLanguageControls(true);
}

// Declining to create the file does not undo the choice: polski.txt becomes current while the memo
// still shows the text of english.txt. The next save therefore goes to polski.txt and creates it.
TEST_F(LanguagesPage, AMissingFileAnsweredNoKeepsTheMemoAndZapiszWritesItThere) {
    WriteLang("english.txt", kEnglish);
    Choose(0);
    prompts.answers.push_back(false);
    Choose(1);

    EXPECT_EQ(prompts.Texts(Kind::Question), std::vector<QString>{QString::fromUtf8(kQuestion)});
    EXPECT_EQ(w->Languages->CurrentLanguage, Language(1));
    EXPECT_EQ(LangMemo()->toPlainText(), kEnglishShown);
    EXPECT_FALSE(fs::exists(scriptDir / "polski.txt"));
    ExpectLanguageControls(true);

    // The chosen language is current: its file gets the text the memo kept.
    Click("spSaveLang");
    EXPECT_EQ(LangBytes("polski.txt"), kEnglish);
    EXPECT_EQ(LangBytes("english.txt"), kEnglish);
}

TEST_F(LanguagesPage, AFileThatCannotBeCreatedIsReportedWithTheMemoEmptied) {
    WriteLang("english.txt", kEnglish);
    Choose(0);
    // This folder is never made, so creating polski.txt in it must fail. The switch comes after
    // english.txt is loaded, so the memo has text to lose.
    UseScriptDir(dir.Path() / "brak");
    prompts.answers.push_back(true);
    Choose(1);

    const auto reports = prompts.Texts(Kind::ErrorReport);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].contains(QString::fromStdString((dir.Path() / "brak" / "polski.txt").string())))
        << reports[0].toStdString();
    // Unlike the answer "Nie", a failed creation does empty the memo, and the language becomes
    // current all the same.
    EXPECT_EQ(LangMemo()->toPlainText(), "");
    EXPECT_EQ(w->Languages->CurrentLanguage, Language(1));
    EXPECT_FALSE(fs::exists(dir.Path() / "brak"));
    ExpectLanguageControls(true);
}

TEST_F(LanguagesPage, EditsAreDroppedOnlyWhenTheUserSaysSo) {
    WriteLang("english.txt", kEnglish);
    WriteLang("polski.txt", kPolski);
    Choose(0);
    Retype(QStringLiteral("zmienione\nteksty"));

    // The question about unsaved edits has three answers, so its reply goes into choices and not
    // into answers. "No" drops the edits and lets the switch go on.
    prompts.choices.push_back(TAnswer::No);
    Choose(1);
    EXPECT_EQ(prompts.Texts(Kind::YesNoCancel), std::vector<QString>{QStringLiteral("Zapisać zmiany w pliku języka ?")});
    EXPECT_EQ(LangMemo()->toPlainText(), kPolskiShown);
    Choose(0);  // nothing edited: no question
    EXPECT_EQ(LangMemo()->toPlainText(), kEnglishShown);
    EXPECT_EQ(LangBytes("english.txt"), kEnglish);
    // One prompt in total: loading polski.txt cleared the edited state, so going back to row 0
    // asked nothing.
    EXPECT_EQ(prompts.shown.size(), 1u);
}

// --- Zapisz --------------------------------------------------------------------------------

// The version replaced stays beside it as .bak, and nothing else.
TEST_F(LanguagesPage, ZapiszWritesTheTypedTextInCodePage1250WithCrLfAndKeepsTheOldBeside) {
    WriteLang("english.txt", kEnglish);
    Choose(0);
    Retype(QStringLiteral("Łódź\nżółw\n\nkoniec"));
    Click("spSaveLang");

    // The d of "Łódź" is written as \x64 because a plain d after \xF3 would be read as another hex
    // digit of that escape. A w is no hex digit, so it can follow \xB3 directly. The empty line in
    // the middle comes out as a bare CR LF.
    EXPECT_EQ(LangBytes("english.txt"), "\xA3\xF3\x64\x9F\r\n\xBF\xF3\xB3w\r\n\r\nkoniec\r\n");
    EXPECT_EQ(LangBytes("english.txt.bak"), kEnglish);
    EXPECT_EQ(Entries(scriptDir), (std::set<std::string>{"english.txt", "english.txt.bak"}));
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_EQ(LangMemo()->toPlainText(), QStringLiteral("Łódź\nżółw\n\nkoniec"));
}

// A .bak that cannot be replaced: "Zapisz" asks, and on "Nie" writes nothing and keeps the
// memo's text as unsaved.
TEST_F(LanguagesPage, ZapiszAsksWhenTheVersionBeforeCannotBeKept) {
    WriteLang("english.txt", kEnglish);
    const std::string bak = WriteLang("english.txt.bak", "stara\r\n");
    // Read-only, so saving english.txt cannot put its old version in this place.
    fs::permissions(bak, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    Choose(0);
    Retype(QStringLiteral("nowa"));
    prompts.answers.push_back(false);
    Click("spSaveLang");
    ASSERT_EQ(prompts.Texts(Kind::Question).size(), 1u);
    EXPECT_TRUE(prompts.Texts(Kind::Question)[0].startsWith(QStringLiteral("Nie można zachować poprzedniej wersji pliku ")));
    EXPECT_EQ(LangBytes("english.txt"), kEnglish);
    EXPECT_TRUE(w->LanguageEdited());
    // The text is still unsaved after the "Nie", so a second click asks again. "Yes" saves without
    // keeping the version before: the .bak still holds "stara", and the text "Hello", "World" is
    // kept nowhere.
    prompts.answers.push_back(true);
    Click("spSaveLang");
    EXPECT_EQ(LangBytes("english.txt"), "nowa\r\n");
    EXPECT_EQ(LangBytes("english.txt.bak"), "stara\r\n");
    EXPECT_FALSE(w->LanguageEdited());
}

TEST_F(LanguagesPage, ZapiszIntoAReadOnlyFileIsReportedAndTheFileStaysWhole) {
    const std::string path = WriteLang("english.txt", kEnglish);
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    Choose(0);
    ASSERT_EQ(LangMemo()->toPlainText(), kEnglishShown);
    Retype(QStringLiteral("nowe"));
    Click("spSaveLang");

    const auto reports = prompts.Texts(Kind::ErrorReport);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].contains(QString::fromStdString(path))) << reports[0].toStdString();
    EXPECT_EQ(LangBytes("english.txt"), kEnglish);
    // No .bak and no partly written file may remain from the failed save, even though the folder
    // itself can be written to.
    EXPECT_EQ(Entries(scriptDir), std::set<std::string>{"english.txt"});
    EXPECT_EQ(LangMemo()->toPlainText(), QStringLiteral("nowe"));
    ExpectLanguageControls(true);
}

// --- Usuń ----------------------------------------------------------------------------------

TEST_F(LanguagesPage, UsunTakesTheCurrentLanguageOutButLeavesItCurrentAndSavable) {
    WriteLang("english.txt", kEnglish);
    WriteLang("polski.txt", kPolski);
    Choose(1);
    Click("spDellang");

    EXPECT_EQ(ComboTexts(Combo()), QStringList{QStringLiteral("0,english.txt")});
    EXPECT_EQ(Combo()->currentIndex(), -1);
    ASSERT_EQ(w->Script->Languages.Items.Count(), 1u);
    EXPECT_EQ(Language(0)->FileName, "english.txt");
    ASSERT_NE(w->Languages->CurrentLanguage, nullptr);
    // The removed language has no position any more, so it is recognised by its file name and not
    // through Language(i).
    EXPECT_EQ(w->Languages->CurrentLanguage->FileName, "polski.txt");
    EXPECT_EQ(LangMemo()->toPlainText(), kPolskiShown);
    ExpectLanguageControls(true);
    EXPECT_EQ(LangBytes("polski.txt"), kPolski) << "the file on disk is left alone";

    Retype(QStringLiteral("po usunięciu"));
    Click("spSaveLang");
    // The literal is split after \xEA because the c that follows is a hex digit and would
    // otherwise join the escape.
    EXPECT_EQ(LangBytes("polski.txt"), "po usuni\xEA" "ciu\r\n");

    // Again: nothing left to take out, the list is only refilled.
    Click("spDellang");
    EXPECT_EQ(ComboTexts(Combo()), QStringList{QStringLiteral("0,english.txt")});
    EXPECT_EQ(w->Script->Languages.Items.Count(), 1u);
    ExpectLanguageControls(true);

    Choose(0);
    EXPECT_EQ(w->Languages->CurrentLanguage, Language(0));
    EXPECT_EQ(LangMemo()->toPlainText(), kEnglishShown);
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(LanguagesPage, UsunOfTheOnlyLanguageLeavesNoneCurrentAndTheControlsDisabled) {
    WriteLang("english.txt", kEnglish);
    WriteLang("polski.txt", kPolski);
    Choose(0);
    Click("spDellang");
    // After the first click the current language is still english.txt, already out of the list,
    // and a second click would take out nothing. The remaining language must be chosen before it
    // can be removed.
    Choose(0);  // polski.txt, now the only one
    ASSERT_EQ(w->Languages->CurrentLanguage, Language(0));
    Click("spDellang");

    EXPECT_EQ(Combo()->count(), 0);
    EXPECT_TRUE(w->Script->Languages.Items.Empty());
    // The enabling rules may catch up on their next tick; the user must not be left
    // typing into a memo that no language owns.
    static_cast<void>(QTest::qWaitFor([&] { return !LangMemo()->isEnabled(); }, 1000));
    // With the list empty, no removed language is kept as current, in contrast to a removal that
    // leaves others behind.
    EXPECT_EQ(w->Languages->CurrentLanguage, nullptr);
    ExpectLanguageControls(false);
    EXPECT_EQ(Entries(scriptDir), (std::set<std::string>{"english.txt", "polski.txt"}));
    EXPECT_TRUE(prompts.shown.empty());
}

// --- Dodaj ---------------------------------------------------------------------------------

TEST_F(LanguagesPage, DodajAcceptedAppendsTheLanguageAndMakesItCurrentWithoutLoading) {
    // With no language current the new one enables the memo and both buttons.
    Add("7", "nowy.txt", true);
    EXPECT_EQ(ComboTexts(Combo()),
              (QStringList{"0,english.txt", "1,polski.txt", "7,nowy.txt"}));
    EXPECT_EQ(Combo()->currentIndex(), -1);
    // The new language is at position 2 but has Number 7: numbers are kept as entered and need not
    // follow the order of the list.
    EXPECT_EQ(w->Languages->CurrentLanguage, Language(2));
    EXPECT_EQ(Language(2)->Number, 7);
    EXPECT_EQ(Language(2)->FileName, "nowy.txt");
    ExpectLanguageControls(true);

    // With one current the memo keeps its text, unsaved edits included.
    WriteLang("english.txt", kEnglish);
    Choose(0);
    Retype(QStringLiteral("niezapisane"));
    // Adding asks about unsaved edits although it loads nothing. "No" skips saving them to
    // english.txt, yet the text stays in the memo.
    prompts.choices.push_back(TAnswer::No);
    Add("12", "drugi.txt", true);
    EXPECT_EQ(ComboTexts(Combo()),
              (QStringList{"0,english.txt", "1,polski.txt", "7,nowy.txt", "12,drugi.txt"}));
    EXPECT_EQ(Combo()->currentIndex(), -1);
    EXPECT_EQ(w->Languages->CurrentLanguage, Language(3));
    EXPECT_EQ(LangMemo()->toPlainText(), QStringLiteral("niezapisane"));
    ExpectLanguageControls(true);
    EXPECT_EQ(Entries(scriptDir), std::set<std::string>{"english.txt"}) << "nothing is loaded or created";
    EXPECT_EQ(prompts.Texts(Kind::YesNoCancel), std::vector<QString>{QStringLiteral("Zapisać zmiany w pliku języka ?")});

    Click("spSaveLang");
    // The kept text now belongs to the new current language, so saving creates drugi.txt with it
    // and leaves english.txt as it was.
    EXPECT_EQ(LangBytes("drugi.txt"), "niezapisane\r\n");
    EXPECT_EQ(LangBytes("english.txt"), kEnglish);
}

TEST_F(LanguagesPage, DodajCancelledChangesNothing) {
    WriteLang("polski.txt", kPolski);
    // The run with no language current must come first, because choosing one in the second run
    // leaves it current.
    for (const bool chosen : {false, true}) {
        SCOPED_TRACE(chosen ? "a language current" : "none current");
        if (chosen) Choose(1);
        TLanguage* const current = w->Languages->CurrentLanguage;
        const int index = Combo()->currentIndex();
        Add("9", "x.txt", false);
        EXPECT_EQ(ComboTexts(Combo()), (QStringList{"0,english.txt", "1,polski.txt"}));
        EXPECT_EQ(Combo()->currentIndex(), index);
        EXPECT_EQ(w->Script->Languages.Items.Count(), 2u);
        EXPECT_EQ(w->Languages->CurrentLanguage, current);
        EXPECT_EQ(LangMemo()->toPlainText(), chosen ? kPolskiShown : QString());
        ExpectLanguageControls(chosen);
    }
    EXPECT_TRUE(prompts.shown.empty());
}

// --- Where the file is -----------------------------------------------------------------------

// A script written on Windows names its files in any letter case.
TEST_F(LanguagesPage, AFileWhoseNameDiffersOnlyInLetterCaseIsLoadedAndSavedInto) {
    // Replaces the two languages read by SetUp with a single one, so row 0 now stands for
    // ENGLISH.TXT.
    ReadLanguages({"File=0,ENGLISH.TXT"});
    WriteLang("english.txt", kEnglish);
    Choose(0);
    EXPECT_TRUE(prompts.shown.empty()) << "no question: the file is there";
    EXPECT_EQ(LangMemo()->toPlainText(), kEnglishShown);

    Retype(QStringLiteral("zapisane"));
    Click("spSaveLang");
    EXPECT_EQ(LangBytes("english.txt"), "zapisane\r\n");
#ifdef _WIN32
    // Windows opens the file under the script's name, so the kept version takes that name.
    EXPECT_EQ(Entries(scriptDir), (std::set<std::string>{"english.txt", "ENGLISH.TXT.bak"}));
#else
    // Where letter case matters, the .bak takes the name of the file found on disk. A second file
    // called ENGLISH.TXT here would mean the save had missed the existing one.
    EXPECT_EQ(Entries(scriptDir), (std::set<std::string>{"english.txt", "english.txt.bak"}));
#endif

    // A file of the exact name comes first.
    WriteLang("ENGLISH.TXT", "dokladnie\r\n");
    // Choosing the row again reads the file anew. Nothing is unsaved after the click on
    // spSaveLang, so no question comes up.
    Choose(0);
    EXPECT_EQ(LangMemo()->toPlainText(), QStringLiteral("dokladnie"));
    EXPECT_TRUE(prompts.shown.empty());
}

// A script folder of 255 characters: the path is longer than a short string and is used
// whole, separator included.
TEST_F(LanguagesPage, APathLongerThan255CharactersIsUsedWhole) {
    // With a folder of 255 characters, a separator and the 11 of english.txt, the full path has
    // 267, so a limit of 255 anywhere on the way would cut off the file name.
    const fs::path deep = DeepFolder(dir.Path() / "glebokie", 255);
    UseScriptDir(deep);
    ASSERT_EQ(w->Opcje->ScriptDir.size(), 255u);
    WriteLang("english.txt", kEnglish);

    Choose(0);
    EXPECT_EQ(LangMemo()->toPlainText(), kEnglishShown);
    Retype(QStringLiteral("daleko"));
    Click("spSaveLang");
    EXPECT_EQ(LangBytes("english.txt"), "daleko\r\n");

    prompts.answers.push_back(true);
    Choose(1);
    EXPECT_TRUE(fs::exists(deep / "polski.txt"));
    EXPECT_EQ(Entries(deep), (std::set<std::string>{"english.txt", "english.txt.bak", "polski.txt"}));
    // If the separator were lost, the file name would be glued to the folder's name and the file
    // would land here, one level up.
    EXPECT_EQ(Entries(deep.parent_path()), std::set<std::string>{deep.filename().string()})
        << "a file was written beside the folder";
    EXPECT_EQ(prompts.shown.size(), 1u);
}
