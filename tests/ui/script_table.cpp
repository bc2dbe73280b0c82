/*
 * Feeds Qt Test's data tables: the columns must be declared before rows stream values in that same
 * order, and the check fetches them by name after running the script on a fresh window.
 */
#include "script_table.h"

#include <QTest>

#include "window_driver.h"

void AddScriptColumns() {
  QTest::addColumn<QString>("script");
  QTest::addColumn<QString>("focus");
  QTest::addColumn<QString>("state");
  QTest::addColumn<QString>("raised");
}

void AddScriptRow(const char* name, const QString& script, const QString& focus,
                  const QString& state, const QString& raised) {
  QTest::newRow(name) << script << focus << state << raised;
}

void CheckScriptRow() {
  QFETCH(QString, script);
  WindowDriver calc;
  calc.Run(script);
  QTEST(calc.FocusName(), "focus");
  QTEST(calc.State(), "state");
  QTEST(calc.Raised(), "raised");
}
