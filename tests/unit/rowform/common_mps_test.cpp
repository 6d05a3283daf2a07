// ROWFORM /m: small MPS texts, one per construct and per refusal, with the
// console lines and equation text each must give, or the message and the line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rowform/common_mps_conversion.h"
#include "rowform/common_mps_reader.h"
#include "rowform/equation_writer.h"
#include "rowform/solver_troubles.h"

namespace pv {
namespace {

// What `rowform /m` gives for the text: the refusal's message and the line as
// read, or each console line after "> " and then the equation text.
std::string Converted(std::string_view mps, bool zeroesIncluded = false) {
    // Each call starts from a new store, model and read state, so no case sees names, counts or a
    // section left behind by another.
    auto store = std::make_unique<ExactMpsStore>();
    auto model = std::make_unique<CommonMpsModel>();
    // The read state carries what one line leaves for the next. The cases that leave a column's
    // name blank on a continuing line, and the one that puts RANGES before RHS, depend on it.
    CommonMpsReadState state;
    // The text is cut at each '\n' and fed in order. A text that ends in '\n' leaves an empty view
    // and stops, so no empty line is fed: "ROWS\n N z\n" gives "ROWS" and " N z".
    while (!mps.empty()) {
        // With no '\n' left, end is npos and substr(0, npos) takes the rest of the text.
        const std::size_t end = mps.find('\n');
        const std::string_view line = mps.substr(0, end);
        // The npos test is needed because npos + 1 wraps to 0, and substr(0) would hand back the
        // whole remainder and never end the loop.
        mps = end == std::string_view::npos ? std::string_view() : mps.substr(end + 1);
        // Store and model fill as the lines are accepted, and counts such as rows and columns grow
        // line by line. A capacity refusal therefore names the very line that goes past the limit.
        const MpsLineResult result = TakeCommonMpsLine(*store, *model, state, line);
        // Lines after ENDATA are never read. In the OBJSENSE case, " x c 9" follows "  ENDATA" and
        // leaves no trace in the expected text.
        if (result == MpsLineResult::EndOfData) break;
        // Any result other than Accepted or EndOfData is a refusal, and conversion is skipped.
        // Only the message and the line come back, the line as read with its leading spaces, e.g.
        // " x c 1e38".
        if (result != MpsLineResult::Accepted) {
            return MpsLineMessage(result) + "\n" + std::string(line) + "\n";
        }
    }
    // A text that simply runs out without ENDATA is still converted; the Sized texts rely on this.
    std::string text;
    // Console lines come first, each after "> ". That covers the objective's direction, then the
    // warnings.
    for (const std::string& line : ConvertCommonMps(*store, *model, zeroesIncluded))
        text += "> " + line + "\n";
    // The trouble lines follow the conversion's lines with the same "> " prefix. This order is the
    // order the expected strings are written in.
    for (const std::string& line : SolverTroubles(*store, zeroesIncluded))
        text += "> " + line + "\n";
    // The writer hands over one line at a time without its end. Each gets a '\n' here, so the
    // equation text compares as one string.
    WriteEquationText(*store, zeroesIncluded, false, [&text](std::string_view line) {
        text.append(line);
        text += "\n";
    });
    return text;
}

// This is the first console line for every case whose objective row is z and that asks for no
// maximum. Those cases start their expected text with it.
const std::string Minimized =
    "> THE OBJECTIVE Z IS TO BE MINIMIZED: ANSWER N WHEN PIVOTEER ASKS MAXIMIZE\n";

// name is streamed with a failing comparison so the case can be found. expected is the whole
// output of Converted.
struct Case {
    const char* name;
    std::string mps;
    std::string expected;
};

// Each case is compared whole: console lines, comment lines of the equation text, the rows and the
// objective.
TEST(CommonMps, EachConstructGivesItsEquationText) {
    // Worked numbers from the ranges case: L with RHS 10 and R 4 adds L.R: X > 6 (10 - 4). G with
    // RHS 2 and R -4 adds G.R: X < 6 (2 + |-4|). An E row goes by the sign of R: R 2 gives X > 3
    // and X < 5, R -2 gives X < 3 and X > 1, and R 0 leaves X = 3. In the last case, 1e37 is
    // written as 1 and 37 zeros, 38 digits, and 1.5e-37 as 38 digits after the point.
    const Case cases[] = {
        {"two entries on a line, exponents written exactly",
         "NAME exp\nROWS\n N obj\n L c1\n G c2\nCOLUMNS\n x1 obj 1.5E-03 c1 2.5e+2\n"
         " x1 c2 -1.50E1\n x2 obj -1e0 c2 .5\nRHS\n RHS c1 1e3 c2 -0.25E-1\nENDATA\n",
         "> THE OBJECTIVE OBJ IS TO BE MINIMIZED: ANSWER N WHEN PIVOTEER ASKS MAXIMIZE\n"
         "!!exp - MINIMIZE\nC1: 250X1 < 1000\nC2: -15.0X1 +0.5X2 > -0.025\nEND\n"
         "OBJ: 0.0015X1 -1X2\nEND\n"},
        {"fixed layout, the vector's name left blank",
         "NAME          FIXED\nROWS\n N  COST\n L  LIM1\n G  LIM2\nCOLUMNS\n"
         "    X1        COST         1.0   LIM1         1.0\n    X1        LIM2         1.0\n"
         "RHS\n              LIM1         4.0   LIM2         1.0\nBOUNDS\n"
         " UP           X1           3.0\nENDATA\n",
         "> THE OBJECTIVE COST IS TO BE MINIMIZED: ANSWER N WHEN PIVOTEER ASKS MAXIMIZE\n"
         "!!FIXED - MINIMIZE\nLIM1: X1 < 4.0\nLIM2: X1 > 1.0\nX1.UP: X1 < 3.0\nEND\n"
         "COST: 1.0X1\nEND\n"},
        {"fixed layout as published models have it: \"$\" comments, and a column's name "
         "left blank on the lines that go on with it, after a MARKER line too",
         "NAME          BLEND\nROWS\n N  COST      $ Cost of the blend, per ton of the mix "
         "as charged\n G  LOW       $low\n L  HIGH\n E  MIX\nCOLUMNS\n"
         "    A         COST             2.0   LOW              1.0\n"
         "              HIGH             1.0   $ HIGH           9.0\n"
         "    M1        'MARKER'                 'INTORG'\n"
         "              MIX              1.0   $ still A\n"
         "    B         COST             3.0   $LOW             9.0\n"
         "              LOW              2.0   MIX              1.0\n"
         "    M2        'MARKER'                 'INTEND'\n"
         "RHS\n              LOW              4.0   $ MIX            9.0\n"
         "    RHS       MIX              3.0\nRANGES\n    RNG       HIGH             1.0   "
         "$ HIGH 5\nBOUNDS\n UP BND       B                2.0   $ at most\n"
         " PL           A $ any\nENDATA\n",
         "> THE OBJECTIVE COST IS TO BE MINIMIZED: ANSWER N WHEN PIVOTEER ASKS MAXIMIZE\n"
         "> WARNING: INTEGER VARIABLES ARE READ AS CONTINUOUS ONES\n"
         "!!BLEND - MINIMIZE\n"
         "! Integer variables of the MPS text are read as continuous ones.\n"
         "LOW: A +2.0B > 4.0\nHIGH: A < 0\nMIX: A +B = 3.0\nHIGH.R: A > -1.0\n"
         "B.UP: B < 2.0\nEND\nCOST: 2.0A +3.0B\nEND\n"},
        {"names beginning with \"$\", as glpsol writes them from an LP file: a row or a "
         "column read before is an entry, not a comment",
         "ROWS\n N z\n G c1\n L $c2\nCOLUMNS\n x z 1 c1 1\n x $c2 1 $ note\n y z 2 $c2 -1\n"
         " y c1 1\n $d z 1 c1 1\nRHS\n r c1 2 $c2 1\nBOUNDS\n UP b $d 3 $ cap\nENDATA\n",
         Minimized +
             "> WARNING: NAME $c2 (AND 1 MORE) REPLACED, THE NEW NAMES ARE LISTED AT THE TOP OF "
             "THE EQUATION TEXT\n"
             "!!MINIMIZE\n! Names the equation format does not take, and the names used for "
             "them:\n!   R.2        = $c2\n!   C.3        = $d\n"
             "C1: X +Y +C.3 > 2\nR.2: X -Y < 1\nC.3.UP: C.3 < 3\nEND\nZ: 1X +2Y +1C.3\nEND\n"},
        {"OBJSENSE with its word on the next line, no NAME, a keyword not at the start",
         "OBJSENSE\n    MAX\nROWS\n N z\n L c\nCOLUMNS\n x z 1 c 1\nRHS\n rhs c 4\n  ENDATA\n"
         " x c 9\n",
         "> THE OBJECTIVE Z IS TO BE MAXIMIZED: ANSWER Y WHEN PIVOTEER ASKS MAXIMIZE\n"
         "!!MAXIMIZE\nC: X < 4\nEND\nZ: 1X\nEND\n"},
        {"OBJSENSE on one line, a free row, a constant term, an empty row that holds",
         "NAME t\nOBJSENSE MINIMIZE\nROWS\n N z\n N free\n L c\n E e\nCOLUMNS\n x z 1 c 1\n"
         " x free 7\n y z 2\nRHS\n rhs c 4 z 2.5\n rhs free 3 e 0\nENDATA\n",
         Minimized +
             "> WARNING: ROW e HAS NO ENTRIES AND HOLDS AT ZERO, LEFT OUT\n"
             "> WARNING: RIGHT-HAND SIDE 2.5 OF THE OBJECTIVE z IS A CONSTANT TERM, LEFT OUT\n"
             "> WARNING: FREE ROW free LEFT OUT: ONLY THE FIRST N ROW IS THE OBJECTIVE\n"
             "!!t - MINIMIZE\n"
             "! The objective Z has a constant term, its right-hand side in the MPS text, left "
             "out: 2.5\n"
             // Y stands in the objective alone: it is shown to the solver with 0.
             "C: X +0Y < 4\nEND\nZ: 1X +2Y\nEND\n"},
        {"ranges on L, G and E rows, E by the sign of R",
         "ROWS\n N z\n L l\n G g\n E ep\n E en\n E e0\nCOLUMNS\n x z 1 l 1\n x g 1 ep 1\n"
         " x en 1 e0 1\nRHS\n r l 10 g 2\n r ep 3 en 3\n r e0 3\nRANGES\n q l 4 g -4\n"
         " q ep 2 en -2\n q e0 0\nENDATA\n",
         Minimized +
             "!!MINIMIZE\nL: X < 10\nG: X > 2\nEP: X > 3\nEN: X < 3\nE0: X = 3\nL.R: X > 6\n"
             "G.R: X < 6\nEP.R: X < 5\nEN.R: X > 1\nEND\nZ: 1X\nEND\n"},
        {"every bound type",
         "ROWS\n N z\n L c\nCOLUMNS\n up z 1 c 1\n lop z 1 c 1\n lon z 1 c 1\n fxp z 1 c 1\n"
         " fxn z 1 c 1\n fx0 z 1 c 1\n mi z 1 c 1\n miup z 1 c 1\n pl z 1 c 1\n fr z 1 c 1\n"
         " bv z 1 c 1\n liui z 1 c 1\n inf z 1 c 1\nRHS\n r c 100\nBOUNDS\n UP b up 4\n"
         " LO b lop 2\n LO b lon -2\n FX b fxp 5\n FX b fxn -5\n FX b fx0 0\n MI b mi\n"
         " MI b miup\n UP b miup 3\n PL b pl\n FR b fr\n BV b bv\n LI b liui 1\n UI b liui 9\n"
         " UP b inf 1e30\n LO b inf -1e+31\nENDATA\n",
         Minimized +
             "> WARNING: VARIABLE lon (AND 5 MORE) MAY BE NEGATIVE, WRITTEN AS A DIFFERENCE OF "
             "TWO (SEE THE TOP OF THE EQUATION TEXT)\n"
             "> WARNING: INTEGER VARIABLES ARE READ AS CONTINUOUS ONES\n"
             "!!MINIMIZE\n"
             "! Variables that may be negative are each written as two that may not:\n"
             "! the report gives XP and XN, and the variable's value is XP - XN.\n"
             "!   LON = LONP - LONN\n!   FXN = FXNP - FXNN\n!   MI = MIP - MIN\n"
             "!   MIUP = MIUPP - MIUPN\n!   FR = FRP - FRN\n!   INF = INFP - INFN\n"
             "! Integer variables of the MPS text are read as continuous ones.\n"
             "C: UP +LOP +LONP +FXP +FXNP &\n   +FX0 +MIP +MIUPP +PL +FRP &\n"
             "   +BV +LIUI +INFP -LONN -FXNN &\n   -MIN -MIUPN -FRN -INFN < 100\n"
             "UP.UP: UP < 4\nLOP.LO: LOP > 2\nLON.LO: LONP -LONN > -2\nFXP.FX: FXP = 5\n"
             "FXN.FX: FXNP -FXNN = -5\nFX0.UP: FX0 < 0\nMIUP.UP: MIUPP -MIUPN < 3\n"
             "BV.UP: BV < 1\nLIUI.LO: LIUI > 1\nLIUI.UP: LIUI < 9\nEND\n"
             "Z: 1UP +1LOP +1LONP +1FXP +1FXNP &\n   +1FX0 +1MIP +1MIUPP +1PL +1FRP &\n"
             "   +1BV +1LIUI +1INFP -1LONN -1FXNN &\n   -1MIN -1MIUPN -1FRN -1INFN\nEND\n"},
        {"names the format would refuse or change, MARKER lines, a column named RHS",
         "NAME names\nROWS\n N obj$\n L row_with_long_name\n L 1st\n G slack_limit\n L END\n"
         " L x\n L X\n L a,b\nCOLUMNS\n x row_with_long_name 1 1st 1\n X slack_limit 1 END 1\n"
         " a*b x 1 X 1\n MARKER     'MARKER'  'INTORG'\n RHS obj$ 1 a,b 2\n"
         " MARKER     'MARKER'  'INTEND'\nRHS\n RHS x 5 X 6\n RHS a,b -1\nENDATA\n",
         "> THE OBJECTIVE OBJ IS TO BE MINIMIZED: ANSWER N WHEN PIVOTEER ASKS MAXIMIZE\n"
         "> WARNING: NAME obj$ (AND 9 MORE) REPLACED, THE NEW NAMES ARE LISTED AT THE TOP OF "
         "THE EQUATION TEXT\n"
         "> WARNING: INTEGER VARIABLES ARE READ AS CONTINUOUS ONES\n"
         "!!names - MINIMIZE\n"
         "! Names the equation format does not take, and the names used for them:\n"
         "!   OBJ        = obj$\n!   R.1        = row_with_long_name\n!   R.2        = 1st\n"
         "!   R.3        = slack_limit\n!   R.4        = END\n!   R.6        = X\n"
         "!   R.7        = a,b\n!   C.1        = x\n!   C.2        = X\n!   C.3        = a*b\n"
         "! Integer variables of the MPS text are read as continuous ones.\n"
         "R.1: C.1 < 0\nR.2: C.1 < 0\nR.3: C.2 > 0\nR.4: C.2 < 0\nX: C.3 < 5\nR.6: C.3 < 6\n"
         "R.7: 2RHS < -1\nEND\nOBJ: 1RHS\nEND\n"},
        {"empty rows that cannot hold, an objective without terms, comment lines",
         "* a comment\nROWS\n N z\n L held\n G fails\n E fails2\n L c\nCOLUMNS\n x c 1\n"
         "*  another\nRHS\n r held 3 fails 2\n r fails2 1 c 4\nRANGES\n r held 3\nENDATA\n",
         Minimized +
             "> WARNING: ROW held HAS NO ENTRIES AND HOLDS AT ZERO, LEFT OUT\n"
             "> WARNING: ROW fails (AND 1 MORE) HAS NO ENTRIES AND CANNOT HOLD, PIVOTEER WILL "
             "FIND NO FEASIBLE SOLUTION\n"
             "!!MINIMIZE\nFAILS: 0X > 2\nFAILS2: 0X = 1\nC: X < 4\nEND\nZ: 0X\nEND\n"},
        {"values of 38 digits before the point and 38 after it",
         "ROWS\n N z\n L c\nCOLUMNS\n x c 1e37\n x z 1.5e-37\nENDATA\n",
         Minimized + "!!MINIMIZE\nC: 10000000000000000000000000000000000000X < 0\nEND\n"
                     "Z: 0.00000000000000000000000000000000000015X\nEND\n"},
    };
    // EXPECT_EQ lets every case run even after one fails, and the name tells which one did.
    for (const Case& c : cases) {
        // The default false for zeroesIncluded is used, so a column is written only in the rows it
        // has entries in.
        EXPECT_EQ(Converted(c.mps), c.expected) << c.name;
    }
}

// With zeroesIncluded every row lists every column, and each coefficient is written out, 1
// included.
TEST(CommonMps, ZeroesIncludedWriteEveryColumnInEveryRow) {
    // x is only in c, and y is in d and z. So C gets 1X +0Y, D gets 0X +2Y and Z gets 0X +1Y.
    // Without zeroes the other cases write a bare X for a coefficient of 1.
    EXPECT_EQ(Converted("ROWS\n N z\n L c\n G d\nCOLUMNS\n x c 1\n y d 2 z 1\nENDATA\n", true),
              Minimized + "!!MINIMIZE\nC: 1X +0Y < 0\nD: 0X +2Y > 0\nEND\nZ: 0X +1Y\nEND\n");
}

// The rows and the columns for the capacity tests: `rows` L rows, `columns`
// columns in the first.
std::string Sized(int rows, int columns) {
    // The text has no RHS, BOUNDS or ENDATA; the refusal cases append those sections as they need
    // them.
    std::string mps = "ROWS\n N z\n";
    // Constraint rows r1 up to r<rows>. The N row z does not count toward the 80 constraint rows.
    for (int i = 1; i <= rows; ++i)
        mps += " L r" + std::to_string(i) + "\n";
    mps += "COLUMNS\n";
    // Every column has a single entry, in r1. So Sized(1, 121) reaches the column limit with one
    // constraint row.
    for (int k = 1; k <= columns; ++k)
        mps += " x" + std::to_string(k) + " r1 1\n";
    return mps;
}

// The limits checked are 80 constraint rows, 120 columns and 11 objective rows. Each is refused on
// the line that first goes past it.
TEST(CommonMps, EachRefusalGivesItsMessageAndTheLine) {
    // A text already in COLUMNS with objective z, row c and column x, so the refusals that follow
    // can be appended to it.
    const std::string columns = "ROWS\n N z\n L c\nCOLUMNS\n x c 1\n";
    // Bounds and ranges add rows and free bounds add columns. Sized(80, 1) with one UP bound makes
    // an 81st row, so the bound line is refused. Sized(1, 119) with FR on x1 reaches 120 columns,
    // and FR on x2 makes 121, so only the second FR line is refused.
    const Case cases[] = {
        {"another kind of problem", "ROWS\n N z\n L c\nSOS\n", "UNSUPPORTED SECTION ON ROW\nSOS\n"},
        {"a bound type not handled", columns + "BOUNDS\n SC b x 4\n",
         "UNSUPPORTED BOUND TYPE ON ROW\n SC b x 4\n"},
        {"39 digits before the point", "ROWS\n N z\n L c\nCOLUMNS\n x c 1e38\n",
         "VALUE OUTSIDE THE EQUATION FORMAT ON ROW\n x c 1e38\n"},
        {"a digit 39 places after the point", "ROWS\n N z\n L c\nCOLUMNS\n x c 1e-39\n",
         "VALUE OUTSIDE THE EQUATION FORMAT ON ROW\n x c 1e-39\n"},
        {"a range whose second row is too large",
         "ROWS\n N z\n G c\nCOLUMNS\n x c 1\nRHS\n r c 9e37\nRANGES\n r c -2e37\n",
         "VALUE OUTSIDE THE EQUATION FORMAT ON ROW\n r c -2e37\n"},
        {"an unknown row", "ROWS\n N z\n L c\nCOLUMNS\n x d 1\n",
         "SYNTAX ERROR OR UNACCEPTABLE IDENTIFIER ON ROW\n x d 1\n"},
        {"a bound of an unknown column", columns + "BOUNDS\n UP b y 1\n",
         "SYNTAX ERROR OR UNACCEPTABLE IDENTIFIER ON ROW\n UP b y 1\n"},
        {"a range of the objective", columns + "RHS\nRANGES\n r z 1\n",
         "SYNTAX ERROR OR UNACCEPTABLE IDENTIFIER ON ROW\n r z 1\n"},
        {"a row name twice", "ROWS\n N z\n L c\n G c\n",
         "SYNTAX ERROR OR UNACCEPTABLE IDENTIFIER ON ROW\n G c\n"},
        {"three entries on a line", "ROWS\n N z\n L c\nCOLUMNS\n x c 1 z 1 c 2\n",
         "SYNTAX ERROR OR UNACCEPTABLE IDENTIFIER ON ROW\n x c 1 z 1 c 2\n"},
        {"no direction", "OBJSENSE\n UP\n",
         "SYNTAX ERROR OR UNACCEPTABLE IDENTIFIER ON ROW\n UP\n"},
        {"not a number", columns + " x c 1e0x\n",
         "SYNTAX ERROR OR UNACCEPTABLE IDENTIFIER ON ROW\n x c 1e0x\n"},
        {"a D exponent", columns + " x c 2.5D3\n",
         "SYNTAX ERROR OR UNACCEPTABLE IDENTIFIER ON ROW\n x c 2.5D3\n"},
        {"RANGES before RHS", "ROWS\n N z\n L c\nCOLUMNS\nRANGES\nRHS\n",
         "ROW OUT OF SEQUENCE\nRHS\n"},
        {"81 constraint rows", Sized(81, 1), "OUT OF MEMORY: OVER 80 CONSTRAINT ROWS\n L r81\n"},
        {"a bound row past 80", Sized(80, 1) + "BOUNDS\n UP b x1 4\n",
         "OUT OF MEMORY: OVER 80 CONSTRAINT ROWS\n UP b x1 4\n"},
        {"a range row past 80", Sized(80, 1) + "RANGES\n q r1 1\n",
         "OUT OF MEMORY: OVER 80 CONSTRAINT ROWS\n q r1 1\n"},
        {"121 columns", Sized(1, 121), "OUT OF MEMORY: OVER 120 COLUMNS\n x121 r1 1\n"},
        {"a split column past 120", Sized(1, 119) + "BOUNDS\n FR b x1\n FR b x2\n",
         "OUT OF MEMORY: OVER 120 COLUMNS\n FR b x2\n"},
        {"12 N rows",
         "ROWS\n N z1\n N z2\n N z3\n N z4\n N z5\n N z6\n N z7\n N z8\n N z9\n N z10\n N z11\n"
         " N z12\n",
         "OUT OF MEMORY: OVER 11 OBJECTIVE ROWS\n N z12\n"},
        {"a first COLUMNS line without its column's name", "ROWS\n N z\n L c\nCOLUMNS\n c 1\n",
         "SYNTAX ERROR OR UNACCEPTABLE IDENTIFIER ON ROW\n c 1\n"},
        {"a \"$\" comment where the row of a COLUMNS line stands", columns + " x $c 1\n",
         "SYNTAX ERROR OR UNACCEPTABLE IDENTIFIER ON ROW\n x $c 1\n"},
        {"a \"$\" comment where the column of a bound stands", columns + "BOUNDS\n UP b $x 1\n",
         "SYNTAX ERROR OR UNACCEPTABLE IDENTIFIER ON ROW\n UP b $x 1\n"},
        {"a \"$\" past the fields that may start a comment", columns + " x c 1 z 1 $ note\n",
         "SYNTAX ERROR OR UNACCEPTABLE IDENTIFIER ON ROW\n x c 1 z 1 $ note\n"},
        {"eleven fields and no comment", "ROWS\n N z\n L c d e f g h i j k l\n",
         "ERROR ON ROW\n L c d e f g h i j k l\n"},
        {"a line of 248 characters", std::string(248, 'x') + "\n",
         "ERROR ON ROW\n" + std::string(248, 'x') + "\n"},
    };
    // Each refusal must give its message and then the line as read, with nothing converted.
    for (const Case& c : cases) {
        // The expected text ends after the refused line, so no output may follow a refusal.
        EXPECT_EQ(Converted(c.mps), c.expected) << c.name;
    }
    // At the limits themselves nothing is refused.
    EXPECT_EQ(Converted(Sized(80, 120)).find("OUT OF MEMORY"), std::string::npos);
    // 79 rows plus the row a range adds make exactly 80, which is still accepted. Sized(80, 120)
    // above checks both limits at once.
    EXPECT_EQ(Converted(Sized(79, 1) + "RANGES\n q r1 1\n").find("OUT OF MEMORY"),
              std::string::npos);
}

}  // namespace
}  // namespace pv
