/*
 * Moves the script's global values between the model and four pages of controls, and makes the
 * user's changes in those controls undoable. Typing or a click reaches a handler set by Watch,
 * which pushes a step to the session; undo and redo put the old or new value back and ask the
 * window to show the page. The model is not written until GatherScript or GatherQuietly reads the
 * controls. SetField, fields_ and settingField_ work together so that text put in by code makes no
 * step.
 */
#include "TGlobalsPage.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QStyle>

#include "Codecs.h"
#include "Errors.h"
#include "Prompts.h"
#include "TScript.h"
#include "TSession.h"
#include "Texts.h"
#include "ui_OptionsPage.h"
#include "ui_PlatformPage.h"
#include "ui_TitlePage.h"
#include "ui_VersionPage.h"

namespace {

constexpr std::string_view StarLine = ";**************************************";

// Merge ids of the steps: one per watched edit, told apart by the edit itself.
constexpr int FieldStepId = 0x6c0001;

}  // namespace

// Typing in one edit: its text before and after. Typing on in the same stay in the field
// joins the step; typing that brings the text back to where it was leaves no step.
class TGlobalsPage::TFieldStep : public TScriptStep {
public:
    // Reads the stay count from the page's record at the moment of typing, so the edit must
    // already be in fields_; Watch puts it there before connecting.
    TFieldStep(TGlobalsPage& page, QLineEdit* edit, QWidget* shownOn, const QString& what,
               QString before, QString after)
        : page_(page), edit_(edit), shownOn_(shownOn),
          change_{edit, std::move(before), std::move(after)}, stay_(page.fields_.value(edit).stay) {
        setText(QStringLiteral("Zmień: %1").arg(what));
    }

    int id() const override { return FieldStepId; }
    // The undo stack calls this on its top step with the newer one, after comparing ids; the cast
    // therefore relies on FieldStepId belonging to this class alone. Before is kept and After
    // moves on: "1" to "12" joined with "12" to "123" becomes "1" to "123".
    bool mergeWith(const QUndoCommand* other) override {
        const auto* o = static_cast<const TFieldStep*>(other);
        if (o->edit_ != edit_ || o->stay_ != stay_) return false;
        change_.After = o->change_.After;
        // After "1" to "12" and back to "1" both ends are equal, and the undo stack drops a step
        // marked obsolete.
        setObsolete(change_.After == change_.Before);
        return true;
    }
    const TFieldChange* FieldChange() const override { return &change_; }
    void undo() override { Put(change_.Before); }
    void redo() override {
        // The first time the edit already shows what was typed; putting it there again
        // would move the cursor and clear the edit's own history.
        if (made_) return void(made_ = false);
        Put(change_.After);
    }

private:
    // SetField also raises the stay count, so typing after an undo or redo starts a new step
    // instead of joining this one.
    void Put(const QString& text) {
        page_.SetField(edit_, text);
        emit page_.ShowPage(shownOn_);
    }

    TGlobalsPage& page_;
    QLineEdit* edit_;
    QWidget* shownOn_;
    TFieldChange change_;
    int stay_;
    bool made_ = true;
};

// A click on an option box.
class TGlobalsPage::TBoxStep : public TScriptStep {
public:
    TBoxStep(TGlobalsPage& page, QCheckBox* box, QWidget* shownOn, const QString& what, bool ticked)
        : page_(page), box_(box), shownOn_(shownOn), ticked_(ticked) {
        setText((ticked ? QStringLiteral("Zaznacz: %1") : QStringLiteral("Odznacz: %1")).arg(what));
    }
    void undo() override { Put(!ticked_); }
    void redo() override {
        if (made_) return void(made_ = false);
        Put(ticked_);
    }

private:
    void Put(bool ticked) {
        // setChecked emits toggled but not clicked, the signal Watch listens to, so putting the
        // tick back records no further step.
        box_->setChecked(ticked);
        emit page_.ShowPage(shownOn_);
    }

    TGlobalsPage& page_;
    QCheckBox* box_;
    QWidget* shownOn_;
    bool ticked_;
    bool made_ = true;
};

TGlobalsPage::TGlobalsPage(std::unique_ptr<TScript>& script, TSession& session, QWidget* owner)
    : QObject(owner),
      version(new Ui::VersionPage),
      platform(new Ui::PlatformPage),
      options(new Ui::OptionsPage),
      title(new Ui::TitlePage),
      script_(script),
      session_(session),
      version_(new QWidget(owner)),
      platform_(new QWidget(owner)),
      options_(new QWidget(owner)),
      title_(new QWidget(owner)) {
    // The controls exist only after setupUi, and Watch reads their texts, so the Watch calls below
    // must follow these four.
    version->setupUi(version_);
    platform->setupUi(platform_);
    options->setupUi(options_);
    title->setupUi(title_);
    version->mnWersja->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    title->SpeedButton1->setIcon(owner->style()->standardIcon(QStyle::SP_MediaPlay));

    Watch(version->edNote, version_, QStringLiteral("Uwaga"));
    const std::pair<QLineEdit*, const char*> camera[] = {
        {title->edX1, "X1"}, {title->edY1, "Y1"}, {title->edZ1, "Z1"}, {title->edX2, "X2"},
        {title->edY2, "Y2"}, {title->edZ2, "Z2"}, {title->edRoom, "Pokój"}};
    for (const auto& [edit, name] : camera)
        Watch(edit, title_, QStringLiteral("kamera menu, %1").arg(QString::fromUtf8(name)));
    Watch(title->edTitleLevel, title_, QStringLiteral("plansza menu"));
    Watch(title->edTitleSnd, title_, QStringLiteral("muzyka menu"));
    for (int n = 1; n <= 5; ++n) Watch(OptionBox(n), options_, OptionBox(n)->text());
}

TGlobalsPage::~TGlobalsPage() {
    // Frees the structs of control pointers; the page widgets and the controls in them are
    // children of the owner, which deletes them.
    delete version;
    delete platform;
    delete options;
    delete title;
}

QCheckBox* TGlobalsPage::OptionBox(int n) const {
    QCheckBox* boxes[] = {options->CheckBox1, options->CheckBox2, options->CheckBox3,
                          options->CheckBox4, options->CheckBox5};
    return n >= 1 && n <= 5 ? boxes[n - 1] : nullptr;
}

void TGlobalsPage::Watch(QLineEdit* edit, QWidget* page, const QString& what) {
    fields_.insert(edit, {edit->text(), 0});
    // Every change of the text but the history's own: typing, the edit's own undo, a paste
    // or a drop.
    connect(edit, &QLineEdit::textChanged, this, [this, edit, page, what](const QString& text) {
        // SetField has already recorded the text it puts in; without this test an undo would push
        // a new step of its own.
        if (settingField_) return;
        TFieldState& state = fields_[edit];
        // The signal carries just the new text, so the old one comes from the record. With "10"
        // recorded and "105" now in the edit, before becomes "10" and the record "105", ready for
        // the next key.
        const QString before = std::exchange(state.text, text);
        session_.Push(new TFieldStep(*this, edit, page, what, before, text));
    });
    // Leaving the field ends its step; typing after coming back is a step of its own.
    connect(edit, &QLineEdit::editingFinished, this, [this, edit] { ++fields_[edit].stay; });
}

void TGlobalsPage::Watch(QCheckBox* box, QWidget* page, const QString& what) {
    // An ampersand in a caption marks the shortcut key and would show up in the step's text.
    QString name = what;
    name.remove(u'&');
    connect(box, &QCheckBox::clicked, this,
            [this, box, page, name](bool ticked) { session_.Push(new TBoxStep(*this, box, page, name, ticked)); });
}

// The record is updated before setText, and raising the stay keeps earlier typing apart: a step
// made at stay 3 does not take in one made at 4. The flag goes back to its old value rather than
// to false, so a nested call does not end the outer one's cover.
void TGlobalsPage::SetField(QLineEdit* edit, const QString& text) {
    TFieldState& state = fields_[edit];
    state.text = text;
    ++state.stay;
    const bool was = std::exchange(settingField_, true);
    edit->setText(text);
    settingField_ = was;
}

// Controls and PutControls pair texts with edits by position, so this order is the layout of
// TControls::Texts; after a change of order, texts held from before would land in other fields.
std::array<QLineEdit*, 10> TGlobalsPage::Edits() const {
    return {version->edNote, title->edX1, title->edY1, title->edZ1, title->edX2,
            title->edY2, title->edZ2, title->edRoom, title->edTitleLevel, title->edTitleSnd};
}

TGlobalsPage::TControls TGlobalsPage::Controls() const {
    TControls c;
    for (const QLineEdit* e : Edits()) c.Texts << e->text();
    for (int n = 1; n <= 5; ++n) c.Boxes[static_cast<std::size_t>(n - 1)] = OptionBox(n)->isChecked();
    return c;
}

void TGlobalsPage::PutControls(const TControls& c) {
    const auto edits = Edits();
    // Stops at the shorter of the two lists. A default TControls has no texts and five false
    // boxes, so it leaves the edits as they are and unticks the options.
    for (std::size_t i = 0; i < edits.size() && i < static_cast<std::size_t>(c.Texts.size()); ++i)
        SetField(edits[i], c.Texts[static_cast<qsizetype>(i)]);
    for (int n = 1; n <= 5; ++n) OptionBox(n)->setChecked(c.Boxes[static_cast<std::size_t>(n - 1)]);
}

void TGlobalsPage::ShowGlobals() {
    const TScript& s = *script_;
    const auto ext = [](const char* key, const ShortString<4>& e) {
        return QString::fromLatin1(key) + ToQ(e.view());
    };
    platform->lsPsx->clear();
    platform->lsPsx->addItems({ext("Level = ", s.PsxLevelExt), ext("Cut = ", s.PsxCutExt),
                               ext("FMV = ", s.PsxFmvExt)});
    platform->lsPc->clear();
    platform->lsPc->addItems({ext("Level = ", s.PcLevelExt), ext("Cut = ", s.PcCutExt),
                              ext("FMV = ", s.PcFmvExt)});

    // The gathering methods parse with the same separator, so the numbers shown here can be read
    // back.
    const char sep = UserDecimalSeparator();
    const TCamera& c = s.TitleCamera;
    SetField(title->edX1, QString::fromLatin1(FloatToStr(c.X1, sep)));
    SetField(title->edY1, QString::fromLatin1(FloatToStr(c.Y1, sep)));
    SetField(title->edZ1, QString::fromLatin1(FloatToStr(c.Z1, sep)));
    SetField(title->edX2, QString::fromLatin1(FloatToStr(c.X2, sep)));
    SetField(title->edY2, QString::fromLatin1(FloatToStr(c.Y2, sep)));
    SetField(title->edZ2, QString::fromLatin1(FloatToStr(c.Z2, sep)));
    SetField(title->edRoom, QString::number(c.Room));

    const TLines header = {
        std::string(StarLine),
        ";",
        ShortString<23>(";  Script version " + s.Version.str()).str(),
        ShortString<255>(";  " + s.Note.str()).str(),
        ";",
        std::string(StarLine),
    };
    version->mnWersja->setPlainText(MemoText(header));

    SetField(version->edNote, ToQ(s.Note.view()));
    SetField(title->edTitleLevel, ToQ(s.TitleLevel));
    SetField(title->edTitleSnd, QString::number(s.TitleTrack));

    OptionBox(1)->setChecked(s.LoadSave);
    OptionBox(2)->setChecked(s.TitleOption);
    OptionBox(3)->setChecked(!s.PlayAnyLevel);  // "Wybór planszy" shows the inverse
    OptionBox(4)->setChecked(s.FlyCheat);
    OptionBox(5)->setChecked(s.DemoDisc);
}

void TGlobalsPage::GatherScript() {
    TScript& s = *script_;
    IPrompts& prompts = session_.Prompts();
    // The camera is stored whole or not at all, so a script never carries a half-changed
    // camera.
    try {
        const char sep = UserDecimalSeparator();
        // The conversions fill a local camera; the first one that throws skips the assignment
        // after them, leaving all seven old values in the model.
        TCamera c;
        c.X1 = StrToFloat(FromQ(title->edX1->text()), sep);
        c.Y1 = StrToFloat(FromQ(title->edY1->text()), sep);
        c.Z1 = StrToFloat(FromQ(title->edZ1->text()), sep);
        c.X2 = StrToFloat(FromQ(title->edX2->text()), sep);
        c.Y2 = StrToFloat(FromQ(title->edY2->text()), sep);
        c.Z2 = StrToFloat(FromQ(title->edZ2->text()), sep);
        c.Room = static_cast<std::uint16_t>(StrToInt(FromQ(title->edRoom->text())));
        s.TitleCamera = c;
    } catch (const EConvertError&) {
        // A bad camera does not end the gathering: the remaining fields are still copied, and a
        // bad track number gets a box of its own.
        prompts.Error(session_.Owner(), QStringLiteral("Błąd w danych kamery menu !"));
    }
    s.Note = FromQ(version->edNote->text());
    s.TitleLevel = FromQ(title->edTitleLevel->text());
    try {
        s.TitleTrack = static_cast<std::uint16_t>(StrToInt(FromQ(title->edTitleSnd->text())));
    } catch (const EConvertError&) {
        prompts.Error(session_.Owner(),
                      QStringLiteral("Błędnie wprowadzony numer ścieżki audio w menu !"));
    }
    s.LoadSave = OptionBox(1)->isChecked();
    s.TitleOption = OptionBox(2)->isChecked();
    s.PlayAnyLevel = !OptionBox(3)->isChecked();
    s.FlyCheat = OptionBox(4)->isChecked();
    s.DemoDisc = OptionBox(5)->isChecked();
}

// Writes into the script it is given, not through script_. Unlike GatherScript it takes the camera
// values one by one: with a readable X1 and an unreadable Y1 the result has the new X1 beside the
// old Y1.
void TGlobalsPage::GatherQuietly(TScript& s) const {
    const char sep = UserDecimalSeparator();
    const auto real = [sep](const QLineEdit* e, double& v) {
        try {
            v = StrToFloat(FromQ(e->text()), sep);
        } catch (const EConvertError&) {
        }
    };
    const auto word = [](const QLineEdit* e, std::uint16_t& v) {
        try {
            v = static_cast<std::uint16_t>(StrToInt(FromQ(e->text())));
        } catch (const EConvertError&) {
        }
    };
    real(title->edX1, s.TitleCamera.X1);
    real(title->edY1, s.TitleCamera.Y1);
    real(title->edZ1, s.TitleCamera.Z1);
    real(title->edX2, s.TitleCamera.X2);
    real(title->edY2, s.TitleCamera.Y2);
    real(title->edZ2, s.TitleCamera.Z2);
    word(title->edRoom, s.TitleCamera.Room);
    s.Note = FromQ(version->edNote->text());
    s.TitleLevel = FromQ(title->edTitleLevel->text());
    word(title->edTitleSnd, s.TitleTrack);
    s.LoadSave = OptionBox(1)->isChecked();
    s.TitleOption = OptionBox(2)->isChecked();
    // Box 3 is inverted here as in ShowGlobals; both directions must agree or a round trip would
    // flip the flag.
    s.PlayAnyLevel = !OptionBox(3)->isChecked();
    s.FlyCheat = OptionBox(4)->isChecked();
    s.DemoDisc = OptionBox(5)->isChecked();
}
