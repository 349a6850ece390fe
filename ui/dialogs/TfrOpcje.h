#pragma once

#include <QString>

#include "TEditingDialog.h"

class QFileSystemModel;
class QTimer;
class TOpcje;

namespace Ui {
class frOpcje;
}

// The paths dialog (unit dlgOpcje): edits the three directories of the settings, with a
// directory tree and a volume selector from which the chosen directory is copied into a
// field with one click. Browsing the tree never changes the process's current directory.
class TfrOpcje : public TEditingDialog {
    Q_OBJECT

public:
    explicit TfrOpcje(QWidget* parent = nullptr);
    ~TfrOpcje() override;

    // Fills the three fields from the settings and shows the form modally; on OK stores
    // the three texts back (code page 1250, each cut to 255 characters).
    void EditPaths(TOpcje& settings);

    // The settings file the dialog edits, shown so that the user knows which one is in use.
    QString SettingsFile;

    // The tree's current directory as a full native path, with no trailing separator
    // except at a root.
    QString Directory() const;
    // Moves the tree to the directory (and the volume selector to its volume). A path the
    // tree cannot show leaves it where it is.
    void ChangeDirectory(const QString& path);

    Ui::frOpcje* ui;

public slots:
    void SpeedButton1Click();  // the tree's directory into edEditor
    void SpeedButton2Click();  // ... into edAudio
    void SpeedButton3Click();  // ... into edScript
    void SpeedButton4Click();  // OK
    void SpeedButton5Click();  // Anuluj

protected:
    // Enter in the tree opens or closes the current folder instead of pressing OK.
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillVolumes();
    void SelectVolumeOf(const QString& path);
    void DriveComboBox1Change(int index);
    void ScrollToCurrent();
    // Scrolls to the current row once the events at hand are done, while following it.
    void ScheduleScroll();

    QFileSystemModel* model_;
    // The directory last shown, for when its row has gone from the tree.
    QString dir_;
    // Folders load in the background and push the rows about: until the user scrolls,
    // clicks or types in the tree, it keeps the directory set by ChangeDirectory in view.
    bool followCurrent_ = false;
    QTimer* scrollTimer_;
};
