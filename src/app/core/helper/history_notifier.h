#pragma once

#include <QObject>
#include <QString>

// Says that a snapshot of an article's text was taken (by a save or a sync), so a shown list of versions can be
// read again then and only then. Emitted from the database thread; receivers connect with a context on the GUI
// thread and get it queued.
class HistoryNotifier final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HistoryNotifier)

public:
    explicit HistoryNotifier(QObject *parent = nullptr);

    static HistoryNotifier &instance();

Q_SIGNALS:
    void snapshotTaken(const QString &articleId);
};
