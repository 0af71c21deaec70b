/*
 * Hands the parent to QObject, which deletes the session with it.
 */
#include "platform/web_view_service.h"

WebViewSession::WebViewSession(QObject *parent)
    : QObject(parent)
{ }
