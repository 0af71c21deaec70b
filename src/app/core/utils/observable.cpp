/*
 * Passes the parent to QObject, which then owns the observable.
 */
#include "core/utils/observable.h"

ObservableBase::ObservableBase(QObject *parent)
    : QObject(parent)
{ }
