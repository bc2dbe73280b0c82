// A megabyte pasted into an operand field: how long the window takes to
// paste it, to run a calculation on it (which fails to convert, so the error
// reaches the display), and then to answer the next key. The window should
// answer within a second; a benchmark measures that, a test would not.
//
// Runs the real window on the offscreen platform, errors going to a recorder.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <memory>

#include "fpu.h"
#include "frm_calculadora.h"

namespace {

const QString kMegabyte(1 << 20, u'7');

class Window {
public:
  Window() {
    zarn::ResetFloatingPoint();
    window_.SetErrorDisplay([this](const zarn::Exception&) { ++errors_; });
    window_.show();
    window_.activateWindow();
    if (!QTest::qWaitForWindowActive(&window_)) qFatal("the window did not become active");
    QTest::mouseClick(Find<QRadioButton>("RB_Somar"), Qt::LeftButton);
    Find<QLineEdit>("Edit2")->setText(QStringLiteral("2"));
    QApplication::clipboard()->setText(kMegabyte);
  }

  template <typename Control>
  Control* Find(const char* name) {
    return window_.findChild<Control*>(QString::fromLatin1(name));
  }

  // Keys go to the window, which hands them to the focused control.
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(window_.windowHandle(), key, modifiers);
  }

  // Edit1 focused and holding the megabyte, pasted over whatever it held.
  void PasteIntoEdit1() {
    Find<QLineEdit>("Edit1")->setFocus(Qt::OtherFocusReason);
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_V, Qt::ControlModifier);
  }

  int Errors() const { return errors_; }

private:
  zarn::TFRM_Calculadora window_;
  int errors_ = 0;
};

// Made in main once the application exists, and gone before it goes.
Window* theWindow = nullptr;

Window& TheWindow() { return *theWindow; }

void BM_PasteAMegabyte(benchmark::State& state) {
  Window& window = TheWindow();
  for (auto _ : state) window.PasteIntoEdit1();
  if (window.Find<QLineEdit>("Edit1")->text().size() != kMegabyte.size()) {
    state.SkipWithError("the paste did not arrive whole");
  }
}

void BM_CalculateOnAPastedMegabyte(benchmark::State& state) {
  Window& window = TheWindow();
  window.PasteIntoEdit1();
  const int before = window.Errors();
  for (auto _ : state) window.Key(Qt::Key_Return);
  if (window.Errors() - before != static_cast<int>(state.iterations())) {
    state.SkipWithError("not every calculation showed its error");
  }
}

void BM_NextKeyAfterTheError(benchmark::State& state) {
  Window& window = TheWindow();
  window.PasteIntoEdit1();
  QLineEdit* edit1 = window.Find<QLineEdit>("Edit1");
  for (auto _ : state) {
    state.PauseTiming();
    edit1->setFocus(Qt::OtherFocusReason);
    window.Key(Qt::Key_Return);  // the error is shown
    state.ResumeTiming();
    window.Key(Qt::Key_Tab);  // and the window answers: the focus moves on
  }
  if (edit1->hasFocus()) state.SkipWithError("the focus did not move on");
}

BENCHMARK(BM_PasteAMegabyte)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CalculateOnAPastedMegabyte)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_NextKeyAfterTheError)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  const auto window = std::make_unique<Window>();
  theWindow = window.get();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
