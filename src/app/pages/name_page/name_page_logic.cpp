/*
 * Feeds the two text fields and the chosen sex to NameUtils and puts the result in the observable
 * list, on init and on each later makeNames() call.
 */
#include "pages/name_page/name_page_logic.h"

#include "pages/name_page/name_utils.h"
#include "widgets/ov_text_field/ov_text_editing_controller.h"

NamePageLogic::NamePageLogic(QObject *parent)
    : LogicBase(parent)
    , m_surnameController(new OvTextEditingController(QString(), this))
    , m_givenNameController(new OvTextEditingController(QString(), this))
{ }

void NamePageLogic::onInit()
{
    makeNames();
}

void NamePageLogic::makeNames()
{
    m_nameList.assign(NameUtils::makeNames(m_surnameController->text(), m_givenNameController->text(), m_sex.value()));
}
