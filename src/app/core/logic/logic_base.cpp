/*
 * Passes on the QObject parent; the registration state keeps its defaults.
 */
#include "core/logic/logic_base.h"

LogicBase::LogicBase(QObject *parent)
    : QObject(parent)
{ }

LogicBase::~LogicBase() = default;
