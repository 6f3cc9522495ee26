/*
 * Builds the dialog that collects three file paths and runs one validation over them. The
 * constructor lays out a row per path and ties each browse button to OnBrowse with the row's
 * Field, which edit() turns back into the line edit to fill. OnValidate reads the three edits,
 * gives the paths to a CValidationSession local to the call and shows its messages over the
 * dialog. No path is kept outside the edits, and the dialog stays open after a run, so another can
 * follow.
 */
#include "validator/CValidateDlg.h"

#include <exception>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include "platform/ui/dialogs.h"
#include "validator/CValidationSession.h"

namespace tds::validator {

namespace {
const QString kTitle = QStringLiteral("Retcheck");

void message(const QString& text, ui::MsgIcon icon, QWidget* owner) {
    ui::msgBox(text, ui::MsgButtons::OK, icon, kTitle, owner);
}
} // namespace

CValidateDlg::CValidateDlg(QWidget* parent)
    : QDialog(parent), versionText_(QString::fromLatin1(kRunVersion)) {
    setWindowTitle(kTitle);
    auto* group = new QGroupBox(QStringLiteral("Select the File"), this);
    auto* grid = new QGridLayout(group);
    // Fills one grid row and stores the new edit through `editOut`, so input_, response_ and
    // upload_ are set only once their row() call has run.
    auto row = [&](int r, const QStringList& label, QLineEdit*& editOut, const QString& name, Field f) {
        // The response row's label is written on two lines.
        auto* labels = new QVBoxLayout;
        labels->setSpacing(0);
        for (const QString& text : label) labels->addWidget(new QLabel(text, group));
        editOut = new QLineEdit(group);
        editOut->setObjectName(name);
        auto* browse = new QPushButton(QStringLiteral("<<"), group);
        browse->setObjectName(name + QStringLiteral("Browse"));
        // In a QDialog push buttons are auto-default, so Enter could press a focused browse button
        // instead of Validate.
        browse->setAutoDefault(false);
        browse->setMaximumWidth(32);
        // `f` is captured by value because the click comes long after row() has returned.
        connect(browse, &QPushButton::clicked, this, [this, f] { OnBrowse(f); });
        grid->addLayout(labels, r, 0);
        grid->addWidget(editOut, r, 1);
        grid->addWidget(browse, r, 2);
    };
    row(0, {QStringLiteral("Input File ")}, input_, QStringLiteral("input"), Field::Input);
    row(1, {QStringLiteral("Error / "), QStringLiteral("Response File")}, response_, QStringLiteral("response"),
        Field::Response);
    row(2, {QStringLiteral("Upload File")}, upload_, QStringLiteral("upload"), Field::Upload);

    auto* validate = new QPushButton(QStringLiteral("Validate"), this);
    validate->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setAutoDefault(false);
    connect(validate, &QPushButton::clicked, this, &CValidateDlg::OnValidate);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Made without a parent; addLayout below hands it to the dialog's layout, which then owns it.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(validate);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* version = new QHBoxLayout;
    version->addStretch();
    version->addWidget(new QLabel(QStringLiteral("Version"), this));
    // For display only: the run's stamp is made from versionText_, which holds kRunVersion.
    version->addWidget(new QLabel(QString::fromLatin1(kShownVersion), this));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    layout->addLayout(version);
    resize(460, 280);
}

QLineEdit* CValidateDlg::edit(Field f) const {
    switch (f) {
    case Field::Input: return input_;
    case Field::Response: return response_;
    case Field::Upload: return upload_;
    }
    // Reached only by a value outside the three enumerators; callers still get a usable edit.
    return input_;
}

void CValidateDlg::OnBrowse(Field f) {
    QString path;
    if (f == Field::Input) {
        path = ui::openFileDialog(QStringLiteral("Open"), QStringLiteral("All Files (*.*)|*.*||"), QString(), QString(),
                                  this);
    } else {
        // A name without a suffix gains one below: "resp" becomes "resp.txt", while "resp.err"
        // stays as it is.
        path = ui::saveFileDialog(QStringLiteral("Save As"), QStringLiteral("Txt Files (*.txt)|*.txt||"), QString(),
                                  QString(), this);
        // The default extension of the save dialogs.
        if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".txt");
    }
    // An empty path leaves the earlier text in place.
    if (!path.isEmpty()) edit(f)->setText(path);
}

void CValidateDlg::OnValidate() {
    const QString in = input_->text().trimmed();
    const QString resp = response_->text().trimmed();
    const QString up = upload_->text().trimmed();
    // The trimmed text is written back so that the edits show the paths the run uses; a path of
    // blanks alone counts as empty below.
    input_->setText(in);
    response_->setText(resp);
    upload_->setText(up);
    if (in.isEmpty() || resp.isEmpty() || up.isEmpty()) {
        message(QStringLiteral("Invalid Input or Error/Response or Upload file"), ui::MsgIcon::Critical, this);
        return;
    }
    CValidationSession run([this](const QString& text, CValidationSession::MessageKind kind) {
        message(text, kind == CValidationSession::MessageKind::Error ? ui::MsgIcon::Critical : ui::MsgIcon::Information,
                this);
    });
    run.setVersionStamp(versionStamp(versionText_));
    run.SetInputPath(in);
    run.SetResponsePath(resp);
    run.SetUploadPath(up);
    // Qt does not support exceptions leaving a slot, so a std::exception from the run ends here as
    // a message.
    try {
        // Any result but 1 adds no message here.
        if (run.Run() == 1) message(QStringLiteral("Validation Completed"), ui::MsgIcon::Information, this);
    } catch (const std::exception&) {
        message(QStringLiteral("Error in Execution"), ui::MsgIcon::Information, this);
    }
}

} // namespace tds::validator
