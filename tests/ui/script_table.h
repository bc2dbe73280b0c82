// The common shape of the window's test tables: a script run from start
// (see window_driver.h), then the control with the focus, the top row
// "Edit1|LB_X|Edit2|Edit3" and the messages of the errors raised on the way,
// joined by "|".
#pragma once

#include <QString>

// In a _data() function: the columns script, focus, state, raised.
void AddScriptColumns();

// One row of those columns.
void AddScriptRow(const char* name, const QString& script, const QString& focus,
                  const QString& state, const QString& raised = QString());

// In the test function: runs the row's script on a new window and compares.
void CheckScriptRow();
