#pragma once

#include <QByteArray>

// A page file of tables inside one another, each in the one cell of the table
// around it, with a text placeholder "bottom" in the innermost cell: the
// page, the text and a table and a cell for each table make 2 * tables + 2
// elements inside one another.
inline QByteArray NestedTablesPage(int tables, const QByteArray& name = "deep") {
    return "<PAGE NAME=\"" + name + "\" TITLE=\"" + name + "\" >\r\n" +
           QByteArray("<TABLE><TR><TD>").repeated(tables) +
           "<TEXT DATASOURCE=\"bottom\" DEFAULTTEXT=\"At the bottom\"/>" +
           QByteArray("</TD></TR></TABLE>").repeated(tables) + "\r\n</PAGE>\r\n";
}
