/*
 * Times each operation in a table of loops and scores it in units of one increment of a volatile
 * counter, after subtracting the cost of the loop itself. The constructor reads the clock's
 * seconds per tick, then calibrates, then runs every test into m_Scores. The order matters because
 * each score uses the calibrated overhead and increment time. ReportText turns the score grid into
 * a tab-separated table, and WriteReport writes that text to a file.
 */
#include "lib/foundation/app/MathBenchmark.h"

#include <cmath>
#include <cstdlib>

#include "lib/foundation/time/Clock.h"
#include "lib/foundation/format/Convert.h"
#include "lib/foundation/core/ErrorCodes.h"
#include "lib/foundation/streams/FileStream.h"
#include "lib/foundation/format/FormatSettings.h"

namespace {

// Operands and results live in volatile globals, so that every iteration
// really loads, computes and stores. The counter is never read: it wraps
// freely across the benchmarks a process makes.
volatile uint32_t g_counter;
// Before each test, SetOperands writes the same values into every type's operands, so each column
// measures the same operation on a different type.
volatile double g_dA, g_dB, g_dR;
volatile float g_fA, g_fB, g_fR;
volatile int32_t g_iA, g_iB, g_iR;
volatile int64_t g_lA, g_lB, g_lR;

using TestLoop = void (*)(int iterations);

// Mathematical functions cost more per call than the simple operations, so they run ten times
// fewer iterations. Calibration runs a hundred times more so that its two timings differ by far
// more than clock noise.
constexpr int kSimpleIterations = 1000000;
constexpr int kFunctionIterations = 100000;
constexpr int kCalibrationIterations = 100000000;

// These wrap the double overloads and narrow the result, giving the float column of sin() and
// pow() a result of float type.
float FSin(float x) { return static_cast<float>(std::sin(x)); }
float FPow(float x, float y) { return static_cast<float>(std::pow(x, y)); }

// The lambda captures nothing, so it converts to the plain TestLoop function pointer stored in
// each STest.
#define TD_LOOP(expr) [](int n) { for (int i = 0; i < n; ++i) expr; }

// row indexes kLabels and m_Scores, and column is one of the type constants below. function
// selects both the iteration count and the operand set in RunTests.
struct STest {
  int row;
  int column;
  bool function;  // a mathematical function: fewer iterations
  TestLoop loop;
};

// The column order matches the header written by ReportText: double, float, int, __int64.
enum { kDouble, kFloat, kInt, kInt64 };

// One operation per iteration, each storing its result in a global.
const STest kTests[] = {
    {0, kDouble, false, TD_LOOP(g_dR = g_dA + g_dB)},
    {0, kFloat, false, TD_LOOP(g_fR = g_fA + g_fB)},
    {0, kInt, false, TD_LOOP(g_iR = g_iA + g_iB)},
    {0, kInt64, false, TD_LOOP(g_lR = g_lA + g_lB)},
    {1, kDouble, false, TD_LOOP(g_dR = g_dA * g_dB)},
    {1, kFloat, false, TD_LOOP(g_fR = g_fA * g_fB)},
    {1, kInt, false, TD_LOOP(g_iR = g_iA * g_iB)},
    {1, kInt64, false, TD_LOOP(g_lR = g_lA * g_lB)},
    {2, kDouble, false, TD_LOOP(g_dR = g_dA / g_dB)},
    {2, kFloat, false, TD_LOOP(g_fR = g_fA / g_fB)},
    {2, kInt, false, TD_LOOP(g_iR = g_iA / g_iB)},
    {2, kInt64, false, TD_LOOP(g_lR = g_lA / g_lB)},
    // Conversions: the column is the type converted from.
    {3, kFloat, false, TD_LOOP(g_dR = static_cast<double>(g_fA))},
    {3, kInt, false, TD_LOOP(g_dR = static_cast<double>(g_iA))},
    {3, kInt64, false, TD_LOOP(g_dR = static_cast<double>(g_lA))},
    {4, kDouble, false, TD_LOOP(g_fR = static_cast<float>(g_dA))},
    {4, kInt, false, TD_LOOP(g_fR = static_cast<float>(g_iA))},
    {4, kInt64, false, TD_LOOP(g_fR = static_cast<float>(g_lA))},
    {5, kDouble, false, TD_LOOP(g_iR = static_cast<int32_t>(g_dA))},
    {5, kFloat, false, TD_LOOP(g_iR = static_cast<int32_t>(g_fA))},
    {5, kInt64, false, TD_LOOP(g_iR = static_cast<int32_t>(g_lA))},
    {6, kDouble, false, TD_LOOP(g_lR = static_cast<int64_t>(g_dA))},
    {6, kFloat, false, TD_LOOP(g_lR = static_cast<int64_t>(g_fA))},
    {6, kInt, false, TD_LOOP(g_lR = static_cast<int64_t>(g_iA))},
    {7, kDouble, true, TD_LOOP(g_dR = std::fabs(g_dA))},
    {7, kFloat, true, TD_LOOP(g_fR = std::fabs(g_fA))},
    {7, kInt, true, TD_LOOP(g_iR = std::abs(g_iA))},
    {7, kInt64, true, TD_LOOP(g_lR = std::llabs(g_lA))},
    {8, kDouble, true, TD_LOOP(g_dR = std::sin(g_dA))},
    {8, kFloat, true, TD_LOOP(g_fR = FSin(g_fA))},
    {9, kDouble, true, TD_LOOP(g_dR = std::cos(g_dA))},
    {9, kFloat, true, TD_LOOP(g_fR = static_cast<float>(std::cos(g_fA)))},
    {10, kDouble, true, TD_LOOP(g_dR = std::tan(g_dA))},
    {10, kFloat, true, TD_LOOP(g_fR = static_cast<float>(std::tan(g_fA)))},
    {11, kDouble, true, TD_LOOP(g_dR = std::asin(g_dA))},
    {11, kFloat, true, TD_LOOP(g_fR = static_cast<float>(std::asin(g_fA)))},
    {12, kDouble, true, TD_LOOP(g_dR = std::acos(g_dA))},
    {12, kFloat, true, TD_LOOP(g_fR = static_cast<float>(std::acos(g_fA)))},
    {13, kDouble, true, TD_LOOP(g_dR = std::atan(g_dA))},
    {13, kFloat, true, TD_LOOP(g_fR = static_cast<float>(std::atan(g_fA)))},
    {14, kDouble, true, TD_LOOP(g_dR = std::atan2(g_dA, g_dB))},
    {14, kFloat, true, TD_LOOP(g_fR = static_cast<float>(std::atan2(g_fA, g_fB)))},
    {15, kDouble, true, TD_LOOP(g_dR = std::floor(g_dA))},
    {15, kFloat, true, TD_LOOP(g_fR = static_cast<float>(std::floor(g_fA)))},
    {16, kDouble, true, TD_LOOP(g_dR = std::ceil(g_dA))},
    {16, kFloat, true, TD_LOOP(g_fR = static_cast<float>(std::ceil(g_fA)))},
    {17, kDouble, true, TD_LOOP(g_dR = std::sqrt(g_dA))},
    {17, kFloat, true, TD_LOOP(g_fR = static_cast<float>(std::sqrt(g_fA)))},
    {18, kDouble, true, TD_LOOP(g_dR = std::exp(g_dA))},
    {18, kFloat, true, TD_LOOP(g_fR = static_cast<float>(std::exp(g_fA)))},
    {19, kDouble, true, TD_LOOP(g_dR = std::log(g_dA))},
    {19, kFloat, true, TD_LOOP(g_fR = static_cast<float>(std::log(g_fA)))},
    {20, kDouble, true, TD_LOOP(g_dR = std::log10(g_dA))},
    {20, kFloat, true, TD_LOOP(g_fR = static_cast<float>(std::log10(g_fA)))},
    {21, kDouble, true, TD_LOOP(g_dR = std::pow(g_dA, g_dB))},
    {21, kFloat, true, TD_LOOP(g_fR = FPow(g_fA, g_fB))},
    {22, kDouble, true, TD_LOOP(g_dR = std::pow(g_dA, static_cast<int>(g_iB)))},
    {22, kFloat, true, TD_LOOP(g_fR = FPow(g_fA, static_cast<float>(g_iB)))},
    {23, kInt, true, TD_LOOP(g_iR = static_cast<int32_t>(std::pow(g_iA, g_iB)))},
    {23, kInt64, true, TD_LOOP(g_lR = static_cast<int64_t>(std::pow(g_lA, g_lB)))},
    {24, kDouble, true, TD_LOOP(g_dR = std::sqrt(g_dA * g_dA + g_dB * g_dB))},
    {24, kFloat, true, TD_LOOP(g_fR = static_cast<float>(std::sqrt(g_fA * g_fA + g_fB * g_fB)))},
};

#undef TD_LOOP

// The index of each label equals STest::row. The last row times sqrt(a*a + b*b).
const char* const kLabels[CMathBenchmark::kRows] = {
    "+",       "*",      "/",      "(double)", "(float)",  "(int)",    "(int64)",
    "abs()",   "sin()",  "cos()",  "tan()",    "asin()",   "acos()",   "atan()",
    "atan2()", "floor()", "ceil()", "sqrt()",  "exp()",    "log()",    "log10()",
    "pow(f,f)", "pow(f,i)", "pow(i,i)", "TdLength(x, y)"};

// Each float operand is narrowed from the double, and the first 64-bit operand copies ia. The
// second 64-bit operand is always 3, so a simple test divides 12 by 5 as int and 12 by 3 as int64.
void SetOperands(double a, double b, int32_t ia, int32_t ib) {
  g_dA = a;
  g_dB = b;
  g_fA = static_cast<float>(a);
  g_fB = static_cast<float>(b);
  g_iA = ia;
  g_iB = ib;
  g_lA = ia;
  g_lB = 3;
}

// Each outer iteration makes kIncrements volatile read-and-store increments. Calibrate uses 2 and
// 4 so that the difference isolates the cost of the increments.
template <int kIncrements>
void IncrementLoop(int n) {
  for (int i = 0; i < n; ++i) {
    for (int k = 0; k < kIncrements; ++k) g_counter = g_counter + 1;
  }
}

// Returns raw clock ticks, and callers convert them with m_SecondsPerTick.
uint64_t TimeTicks(TestLoop loop, int iterations) {
  uint64_t start = ReadClock();
  loop(iterations);
  return ReadClock() - start;
}

}  // namespace

CMathBenchmark::CMathBenchmark() {
  m_SecondsPerTick = GetClockSecondsPerTick();
  Calibrate();
  RunTests();
}

// t2 = N (overhead + 2 increments), t4 = N (overhead + 4 increments): the
// overhead is 2 t2 - t4 and one increment costs (t4 - t2) / 2, per iteration.
void CMathBenchmark::Calibrate() {
  // Example: if t2 = 0.3 s and t4 = 0.5 s over 100,000,000 iterations, the overhead is (0.6 - 0.5)
  // / 1e8 = 1 ns and one increment is 0.2 / 2e8 = 1 ns.
  double t2 = TimeTicks(IncrementLoop<2>, kCalibrationIterations) * m_SecondsPerTick;
  double t4 = TimeTicks(IncrementLoop<4>, kCalibrationIterations) * m_SecondsPerTick;
  m_LoopOverhead = (2 * t2 - t4) / kCalibrationIterations;
  m_IncrementTime = (t4 - t2) / (2.0 * kCalibrationIterations);
}

void CMathBenchmark::RunTests() {
  for (const STest& test : kTests) {
    if (test.function) {
      // Operands are reset before every test, with functions getting 5.0 and 3.0 and simple
      // operations 12.0 and 3.5. This keeps each test from depending on the ones run before it.
      SetOperands(5.0, 3.0, 5, 3);
    } else {
      SetOperands(12.0, 3.5, 12, 5);
    }
    int n = test.function ? kFunctionIterations : kSimpleIterations;
    double perIteration = TimeTicks(test.loop, n) * m_SecondsPerTick / n;
    // Example: a test measuring 3 ns per iteration, with 1 ns of overhead and a 1 ns increment,
    // scores 2.0. An operation measured below the overhead gives a negative score.
    m_Scores[test.row][test.column] = (perIteration - m_LoopOverhead) / m_IncrementTime;
  }
}

// A linear scan of kTests, so a cell with no test, such as sin() for int, is reported as "-".
bool CMathBenchmark::HasScore(int row, int column) const {
  for (const STest& test : kTests) {
    if (test.row == row && test.column == column) return true;
  }
  return false;
}

CStr CMathBenchmark::ReportText() const {
  // Lines end in CRLF: a header line, then one line per row with a label and a cell for each
  // column.
  CStr text("Operation\tdouble\tfloat\tint\t__int64\r\n");
  for (int row = 0; row < kRows; ++row) {
    text += kLabels[row];
    for (int column = 0; column < kColumns; ++column) {
      text += '\t';
      text += HasScore(row, column) ? DoubleToStr(m_Scores[row][column], 6, 3, UserFormatSettings())
                                    : CStr("-");
    }
    text += "\r\n";
  }
  return text;
}

bool CMathBenchmark::WriteReport(const CStr& fileName) const {
  CFileStream file;
  uint32_t err = 0;
  // The error code is dropped, so the caller only learns whether the open or the write succeeded.
  if (!file.Open(fileName, 0xFFFF, err)) return false;
  CStr text = ReportText();
  return file.WriteBuf(text.c_str(), text.GetLength(), err);
}
