#pragma once

#include "core/pch.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QWidget>
