// The questions and pauses of the reports, answered on the console.
#pragma once

#include "reports/report_output.h"

namespace pv {

class Console;
struct RunSettings;

class ReportQuestions : public ReportPrompts {
  public:
    ReportQuestions(Console& console, RunSettings& run) : console_(console), run_(run) {}
    void ContinuePause() override;
    void AwaitPrinter() override;
    bool AskStatistics() override;
    bool AskSensitivityAnalysis() override;

  private:
    Console& console_;
    RunSettings& run_;
};

}  // namespace pv
