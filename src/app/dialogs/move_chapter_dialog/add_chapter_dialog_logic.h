#pragma once

#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include "core/logic/logic_base.h"

class BookLogic;
class OvTextEditingController;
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
    // The name field's text; proposals are written by the program, so they are not the writer's edits.
    OvTextEditingController *nameController() const { return m_nameController; }
    QString name() const;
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
    OvTextEditingController *m_nameController = nullptr;
    QString m_autoName;
    bool m_adding = false;
};
