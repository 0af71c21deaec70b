#pragma once

#include "core/pch.h"

#include <QTemporaryDir>

#include <qcoro/qcorotask.h>
