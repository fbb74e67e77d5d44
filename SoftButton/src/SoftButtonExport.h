/*
 * Exports the library's classes when QORSOFTBUTTON_LIBRARY is defined, and imports them otherwise.
 */
#pragma once

#include <QtGlobal>

#if defined(QORSOFTBUTTON_LIBRARY)
#define QORSOFTBUTTON_EXPORT Q_DECL_EXPORT
#else
#define QORSOFTBUTTON_EXPORT Q_DECL_IMPORT
#endif
