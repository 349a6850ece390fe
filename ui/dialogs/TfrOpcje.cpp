#include "TfrOpcje.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStorageInfo>
#include <QStyle>
#include <QTimer>

#include "Platform.h"
#include "TOpcje.h"
#include "Texts.h"
#include "ui_frOpcje.h"

namespace {

const Qt::CaseSensitivity PathCase = Platform::FileNameCase();

// A full, clean path with forward slashes: "/" or "C:/" at a root, no trailing slash
// elsewhere.
QString CleanDir(const QString& path) {
    return QDir::cleanPath(QFileInfo(QDir::fromNativeSeparators(path)).absoluteFilePath());
}

// True when the path is the root itself or lies below it.
bool IsUnder(const QString& path, const QString& root) {
    if (path.compare(root, PathCase) == 0) return true;
    const QString prefix = root.endsWith(u'/') ? root : root + u'/';
    return path.startsWith(prefix, PathCase);
}

}  // namespace

TfrOpcje::TfrOpcje(QWidget* parent)
    : TEditingDialog(parent),
      ui(new Ui::frOpcje),
      model_(new QFileSystemModel(this)),
      scrollTimer_(new QTimer(this)) {
    ui->setupUi(this);

    QStyle* s = style();
    for (QToolButton* b : {ui->SpeedButton1, ui->SpeedButton2, ui->SpeedButton3})
        b->setIcon(s->standardIcon(QStyle::SP_ArrowLeft));
    ui->SpeedButton4->setIcon(s->standardIcon(QStyle::SP_DialogOkButton));
    ui->SpeedButton5->setIcon(s->standardIcon(QStyle::SP_ArrowBack));
    QPalette red = ui->SpeedButton4->palette();
    red.setColor(QPalette::ButtonText, Qt::red);
    red.setColor(QPalette::WindowText, Qt::red);
    ui->SpeedButton4->setPalette(red);

    // The whole file system, directories only. The model reads folders in a thread of its
    // own and never touches the process's current directory.
    model_->setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot);
    model_->setReadOnly(true);
    model_->setRootPath(QString());
    ui->lsDir->setModel(model_);
    for (int column = 1; column < model_->columnCount(); ++column) ui->lsDir->hideColumn(column);
    // Deep folders scroll sideways instead of losing their names.
    ui->lsDir->setIndentation(14);
    ui->lsDir->header()->setStretchLastSection(false);
    ui->lsDir->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);

    connect(ui->lsDir->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (!current.isValid()) return;
                dir_ = model_->filePath(current);
                followCurrent_ = false;
                SelectVolumeOf(dir_);
            });
    scrollTimer_->setSingleShot(true);
    scrollTimer_->setInterval(0);
    connect(scrollTimer_, &QTimer::timeout, this, &TfrOpcje::ScrollToCurrent);
    connect(model_, &QFileSystemModel::rowsInserted, this, &TfrOpcje::ScheduleScroll);
    connect(model_, &QFileSystemModel::layoutChanged, this, &TfrOpcje::ScheduleScroll);
    connect(model_, &QFileSystemModel::directoryLoaded, this, &TfrOpcje::ScheduleScroll);
    ui->lsDir->installEventFilter(this);
    ui->lsDir->viewport()->installEventFilter(this);
    connect(ui->lsDir->verticalScrollBar(), &QScrollBar::actionTriggered, this,
            [this] { followCurrent_ = false; });
    connect(ui->DriveComboBox1, &QComboBox::activated, this, &TfrOpcje::DriveComboBox1Change);

    connect(ui->SpeedButton1, &QToolButton::clicked, this, &TfrOpcje::SpeedButton1Click);
    connect(ui->SpeedButton2, &QToolButton::clicked, this, &TfrOpcje::SpeedButton2Click);
    connect(ui->SpeedButton3, &QToolButton::clicked, this, &TfrOpcje::SpeedButton3Click);
    connect(ui->SpeedButton4, &QToolButton::clicked, this, &TfrOpcje::SpeedButton4Click);
    connect(ui->SpeedButton5, &QToolButton::clicked, this, &TfrOpcje::SpeedButton5Click);
    SetOkButton(ui->SpeedButton4);

    // The first showing has the tree at the start directory; later ones where it was left.
    FillVolumes();
    ChangeDirectory(PathText(StartDir));
    // Deep folder trees want room: what a designer gives the dialog goes to the tree. The
    // fields, their labels and buttons keep their size beside it; the buttons below and the
    // volume selector under the tree keep the width they open with.
    AllowGrowing({ui->lsDir}, {ui->SpeedButton4, ui->SpeedButton5, ui->DriveComboBox1});
}

TfrOpcje::~TfrOpcje() {
    delete ui;
}

void TfrOpcje::EditPaths(TOpcje& settings) {
    ui->lbSettingsFile->setText(QStringLiteral("Ustawienia w pliku: %1").arg(SettingsFile));
    ui->lbSettingsFile->setVisible(!SettingsFile.isEmpty());
    ui->edEditor->setText(ToQ(settings.EditorDir.view()));
    ui->edAudio->setText(ToQ(settings.AudioDir.view()));
    ui->edScript->setText(ToQ(settings.ScriptDir.view()));
    // Volumes mounted since the last opening appear.
    FillVolumes();
    if (!ShowModal()) return;
    // The settings hold code page 1250 texts like the rest of the model; each store keeps
    // the first 255 bytes.
    settings.EditorDir = FromQ(ui->edEditor->text());
    settings.AudioDir = FromQ(ui->edAudio->text());
    settings.ScriptDir = FromQ(ui->edScript->text());
}

QString TfrOpcje::Directory() const {
    return QDir::toNativeSeparators(dir_);
}

void TfrOpcje::ChangeDirectory(const QString& path) {
    const QString dir = CleanDir(path);
    if (path.isEmpty() || !QFileInfo(dir).isDir()) return;
    dir_ = dir;
    const QModelIndex index = model_->index(dir_);
    if (index.isValid()) {
        ui->lsDir->setCurrentIndex(index);
        ui->lsDir->expand(index);
    }
    SelectVolumeOf(dir_);
    ScrollToCurrent();
    followCurrent_ = true;
}

void TfrOpcje::ScrollToCurrent() {
    const QModelIndex index = ui->lsDir->currentIndex();
    if (!index.isValid()) return;
    ui->lsDir->scrollTo(index, QAbstractItemView::PositionAtCenter);
    // Sideways, the directory's name starts near the left, below its parent's.
    QScrollBar* across = ui->lsDir->horizontalScrollBar();
    const int left = across->value() + ui->lsDir->visualRect(index).left();
    across->setValue(std::max(0, left - 2 * ui->lsDir->indentation()));
}

void TfrOpcje::ScheduleScroll() {
    if (followCurrent_) scrollTimer_->start();
}

bool TfrOpcje::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
            followCurrent_ = false;
            break;
        default:
            break;
    }
    return TEditingDialog::eventFilter(watched, event);
}

void TfrOpcje::FillVolumes() {
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady()) continue;
        const QString root = CleanDir(volume.rootPath());
        // Bind mounts of single files are not volumes one can browse.
        if (!QFileInfo(root).isDir()) continue;
        if (!roots.contains(root, PathCase)) roots << root;
    }
    roots.sort(PathCase);

    QComboBox* cb = ui->DriveComboBox1;
    const QSignalBlocker block(cb);
    cb->clear();
    for (const QString& root : roots) cb->addItem(QDir::toNativeSeparators(root), root);
    SelectVolumeOf(dir_);
}

void TfrOpcje::SelectVolumeOf(const QString& path) {
    QComboBox* cb = ui->DriveComboBox1;
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < cb->count(); ++i) {
        const QString root = cb->itemData(i).toString();
        if (IsUnder(path, root) && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    const QSignalBlocker block(cb);
    cb->setCurrentIndex(best);
}

void TfrOpcje::DriveComboBox1Change(int index) {
    const QString root = ui->DriveComboBox1->itemData(index).toString();
    // A volume that has gone leaves the tree where it was; the selector follows it back.
    if (!QFileInfo(root).isDir()) {
        SelectVolumeOf(dir_);
        return;
    }
    ChangeDirectory(root);
}

void TfrOpcje::SpeedButton1Click() {
    ui->edEditor->setText(Directory());
}
void TfrOpcje::SpeedButton2Click() {
    ui->edAudio->setText(Directory());
}
void TfrOpcje::SpeedButton3Click() {
    ui->edScript->setText(Directory());
}
void TfrOpcje::SpeedButton4Click() {
    Ok();
}
void TfrOpcje::SpeedButton5Click() {
    Cancel();
}

void TfrOpcje::keyPressEvent(QKeyEvent* event) {
    if (IsEnter(event) && focusWidget() == ui->lsDir) {
        // Enter opens or closes the folder, as a double-click does.
        const QModelIndex index = ui->lsDir->currentIndex();
        if (index.isValid()) ui->lsDir->setExpanded(index, !ui->lsDir->isExpanded(index));
        return;
    }
    TEditingDialog::keyPressEvent(event);
}

void TfrOpcje::showEvent(QShowEvent* event) {
    TEditingDialog::showEvent(event);
    ScrollToCurrent();
}
