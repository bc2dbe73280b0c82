// A command that runs out of memory: the error display shows "Out of
// memory" and the window goes on working. Allocations of a megabyte or
// more fail while `failLarge` is set, through a replaced global operator
// new; a test program of its own, so that this touches nothing else.
#include <QLineEdit>
#include <QTest>
#include <cstdlib>
#include <new>

#include "window_driver.h"

namespace {
bool failLarge = false;
}  // namespace

void* operator new(std::size_t size) {
  if (!(failLarge && size >= (1u << 20))) {
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  }
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

class OutOfMemoryTest : public QObject {
  Q_OBJECT

private slots:
  void aFailedAllocationIsShownAndTheWindowGoesOn() {
    WindowDriver driver;
    driver.Run(QStringLiteral("click:RB_Somar"));
    // Qt's strings are not made with operator new; the command's copy is.
    driver.Find<QLineEdit>(QStringLiteral("Edit1")).setText(QString(2 << 20, u'7'));
    failLarge = true;
    driver.Run(QStringLiteral("click:BT_Igual"));
    failLarge = false;
    QCOMPARE(driver.Raised(), QStringLiteral("Out of memory"));

    driver.Run(QStringLiteral("Alt+L 6 Tab 3 click:BT_Divide"));
    QCOMPARE(driver.State(), QStringLiteral("6|/|3|2"));
  }
};

QTEST_MAIN(OutOfMemoryTest)
#include "out_of_memory_test.moc"
