#pragma once

#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include "core/database/article/article.h"

class BookLogic;
class VolumeChoice;
class QWidget;

// The state of the move-chapter dialog: the chapter and the chosen volume, preselected with the volume last
// chosen in this book.
class MoveChapterDialogLogic final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MoveChapterDialogLogic)

public:
    // Starts reading the volumes of the chapter's book.
    explicit MoveChapterDialogLogic(const Article &article, QObject *parent = nullptr);

    const Article &article() const { return m_article; }
    VolumeChoice *volumes() const { return m_volumes; }

    QCoro::Task<> initData();
    // Moves the chapter last into the chosen volume and closes the dialog around dialogContent; a second press
    // while moving is ignored. A move that fails says why and leaves the dialog open for another try.
    QCoro::Task<> moveChapter(QPointer<QWidget> dialogContent);

private:
    QPointer<BookLogic> m_bookLogic;
    VolumeChoice *m_volumes = nullptr;
    Article m_article;
    bool m_moving = false;
};
