#pragma once

#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include "core/logic/logic_base.h"
#include "core/utils/observable.h"

class BookLogic;
class VolumeChoice;
class QWidget;

// The state of one opening of the add-chapter dialog: the chosen volume and the name, which continues the
// numbering of the volume's last chapter until the writer types a name of their own.
class AddChapterDialogLogic final : public LogicBase
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AddChapterDialogLogic)

public:
    explicit AddChapterDialogLogic(QObject *parent = nullptr);

    VolumeChoice *volumes() const { return m_volumes; }
    // The name field's text.
    Observable<QString> &name() { return m_name; }
    const QString &autoName() const { return m_autoName; }
    bool isAdding() const { return m_adding; }

    QCoro::Task<> initData();
    // Proposes the next chapter name of the selected volume while the field still shows the last proposal.
    QCoro::Task<> setAutoChapterName();
    // Chooses another volume and proposes again.
    void selectVolume(qsizetype index);
    // Adds the chapter and closes the dialog around dialogContent; a second press while adding is ignored.
    QCoro::Task<> addChapter(QPointer<QWidget> dialogContent);

protected:
    void onInit() override;

private:
    QPointer<BookLogic> m_bookLogic;
    VolumeChoice *m_volumes = nullptr;
    Observable<QString> m_name;
    QString m_autoName;
    bool m_adding = false;
};
