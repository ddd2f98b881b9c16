// Runs every figure, then prints the table of ratios. The window figures need
// a QApplication, which runs offscreen so that no display is needed, unless
// QT_QPA_PLATFORM names another platform (the painted figures need xcb).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <iostream>

#include "ratio_table.h"

#ifdef PELMORA_BENCH_WINDOW
#include <QApplication>

namespace {

// The offscreen platform notes on every resize of a shown window that it
// ignores size hints; that note would bury the figures.
QtMessageHandler defaultHandler = nullptr;

void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.contains(QLatin1String("does not support propagateSizeHints"))) return;
  if (defaultHandler) defaultHandler(type, context, message);
}

}  // namespace
#endif

int main(int argc, char** argv) {
#ifdef PELMORA_BENCH_WINDOW
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  defaultHandler = qInstallMessageHandler(QuietHandler);
  QApplication application(argc, argv);
#endif
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Colours only on a terminal, so that a saved log stays plain text.
  pelmora_bench::RatioReporter reporter(isatty(STDOUT_FILENO)
                                            ? benchmark::ConsoleReporter::OO_ColorTabular
                                            : benchmark::ConsoleReporter::OO_Tabular);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatioTable(std::cout);
  benchmark::Shutdown();
  return 0;
}
