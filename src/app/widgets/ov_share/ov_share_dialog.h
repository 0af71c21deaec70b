#pragma once

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include "widgets/ov_view/ov_stateless_view.h"

// What the share layer shows on this desktop, which has no share sheet: the shared files by name with their
// folder, and two ways on: open the folder in the file manager, or copy the paths. Nothing runs through a shell:
// the folder is opened as a file URL, the paths go to the clipboard.
class OvShareDialog final : public OvStatelessView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OvShareDialog)

public:
    // paths: absolute paths of existing files; text: the line the sharer gave ("分享 - 书.txt").
    OvShareDialog(QStringList paths, QString text, QWidget *parent = nullptr);

    // Shows the dialog centred, dismissible; completes when it closed.
    static QCoro::Task<> show(QStringList paths, QString text);

    const QStringList &paths() const { return m_paths; }
    const QString &text() const { return m_text; }
    // The distinct folders of the files, in order.
    QStringList folders() const;

    // "打开所在文件夹": opens each folder and closes the dialog; a folder that cannot be opened is said by toast and
    // the dialog stays.
    void openFolders();
    // "复制路径": the paths, one a line, to the clipboard; a toast, and the dialog closes.
    void copyPaths();

protected:
    QWidget *onBuild() override;

private:
    QWidget *buildHeader();
    QWidget *buildBody();
    QWidget *buildFile(const QString &path);
    QWidget *buildActions();

    QStringList m_paths;
    QString m_text;
};
