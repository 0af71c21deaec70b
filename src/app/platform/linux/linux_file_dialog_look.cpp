#include "platform/linux/linux_file_dialog_look.h"

#include <QFileDialog>
#include <QFileIconProvider>
#include <QHeaderView>
#include <QTreeView>

namespace {

constexpr int dialogWidth = 880;
constexpr int dialogHeight = 540;
constexpr int nameColumnWidth = 360;

// Files are named by their MIME type's comment, which already follows the Chinese locale; folders and drives get
// Chinese words here. A child of its dialog made after the dialog's file model, so it outlives the model.
class ChineseFileIcons final : public QObject, public QFileIconProvider
{
public:
    explicit ChineseFileIcons(QObject *parent)
        : QObject(parent)
    { }

    QString type(const QFileInfo &info) const override
    {
        if (info.isRoot())
            return QStringLiteral("驱动器");
        if (info.isDir())
            return QStringLiteral("文件夹");
        return QFileIconProvider::type(info);
    }
};

} // namespace

void LinuxFileDialogLook::prepare(QFileDialog *dialog)
{
    dialog->setIconProvider(new ChineseFileIcons(dialog));
    QSize size(dialogWidth, dialogHeight);
    if (const QWidget *window = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr)
        size = size.boundedTo(window->size() - QSize(40, 40)).expandedTo(QSize(640, 420));
    dialog->resize(size);
    // The name takes what the other columns leave; they take the room their texts need.
    if (auto *view = dialog->findChild<QTreeView *>(QStringLiteral("treeView"))) {
        QHeaderView *header = view->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        header->setMinimumSectionSize(60);
        view->setColumnWidth(0, nameColumnWidth);
    }
}
