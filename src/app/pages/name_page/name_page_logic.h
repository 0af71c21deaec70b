#pragma once

#include <QStringList>

#include "core/logic/logic_base.h"
#include "core/utils/observable.h"
#include "pages/name_page/name_data.h"

class OvTextEditingController;

// The state of the name generator dialog: the sex chosen, the two optional parts and the names proposed.
// Registered under a fresh tag by its dialog and released with it.
class NamePageLogic final : public LogicBase
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NamePageLogic)

public:
    explicit NamePageLogic(QObject *parent = nullptr);

    Observable<Sex> &sex() { return m_sex; }
    ObservableList<QString> &nameList() { return m_nameList; }
    OvTextEditingController *surnameController() const { return m_surnameController; }
    OvTextEditingController *givenNameController() const { return m_givenNameController; }

    // Replaces the names by a new set for the two fields and the sex.
    void makeNames();

protected:
    void onInit() override;

private:
    Observable<Sex> m_sex{Sex::noLimit};
    ObservableList<QString> m_nameList;
    OvTextEditingController *m_surnameController;
    OvTextEditingController *m_givenNameController;
};
