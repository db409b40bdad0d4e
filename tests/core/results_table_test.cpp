/*
 * Checks how the results table turns a data-set store into rows and cell text. A small helper
 * builds a store whose step 0 holds the given loads. Each test then asks ResultsRowCount,
 * ResultsCellText and ResultsStepFor about points and steps, across chart type, value type and
 * reference impedance. The tests cover number formatting, signs, SWR on and beyond the outer
 * circle, out-of-range requests, and the column headings.
 */
#include "document/results_table.h"

#include <gtest/gtest.h>

#include <array>

#include "calc/data_set_store.h"

namespace vantorel {
namespace {

// The store gets one step, 0, holding these loads at reference z0; tests that need another step
// add it themselves.
DataSetStore StoreWithLoads(const DataSet& ohms, double z0) {
    DataSetStore store;
    store.AddValueToArrays(ohms, z0);
    return store;
}

// cells holds the expected text of columns 0 to 3 in order: frequency, the two values of the
// chosen chart, then SWR.
struct CellCase {
    const char* name;
    double z0;
    int chartType;
    int valueType;
    std::array<const char*, 4> cells;
};

// Worked case: 50 ohms against Z0 75 normalises to 50 / 75 = .6667 with SWR 75 / 50 = 1.500, and
// 50 ohms as admittance is .020000 S, or 1.000000 once multiplied by Z0 50.
TEST(ResultsTable, CellTextByChartAndValueType) {
    // One load of 50 + j0 ohms; a second of 25 - j50 for the signs.
    const CellCase cases[] = {
        {"impedance absolute", 50, 0, 0, {"14.2", "50.0000", ".0000", "1.000"}},
        {"impedance normalised", 50, 0, 1, {"14.2", "1.0000", ".0000", "1.000"}},
        {"admittance absolute", 50, 1, 0, {"14.2", ".020000", ".000000", "1.000"}},
        {"admittance normalised", 50, 1, 1, {"14.2", "1.000000", ".000000", "1.000"}},
        {"impedance absolute, Z0 75", 75, 0, 0, {"14.2", "50.0000", ".0000", "1.500"}},
        {"impedance normalised, Z0 75", 75, 0, 1, {"14.2", ".6667", ".0000", "1.500"}},
        {"any other value index is absolute", 50, 0, 7, {"14.2", "50.0000", ".0000", "1.000"}},
    };
    for (const CellCase& c : cases) {
        const DataSetStore store = StoreWithLoads({{14.2}, {50}, {0}}, c.z0);
        // The ints are cast straight to the enums, so value type 7 reaches the table as an unnamed
        // value.
        const ResultsView view{0, static_cast<ChartType>(c.chartType),
                               static_cast<ValueType>(c.valueType), c.z0};
        ASSERT_EQ(ResultsRowCount(store, 0), 1) << c.name;
        for (int column = 0; column < 4; ++column) {
            EXPECT_EQ(ResultsCellText(store, view, 0, column), c.cells[column])
                << c.name << ", column " << column;
        }
    }
}

TEST(ResultsTable, SignsFollowTheMasksAndNonFiniteValuesStayReadable) {
    // The three points are 25 - j50, j30 and a short circuit at 0 + j0 ohms.
    const DataSetStore store = StoreWithLoads({{1, 2, 3}, {25, 0, 0}, {-50, 30, 0}}, 50);
    const ResultsView impedance{0, ChartType::Impedance, ValueType::Absolute, 50};
    EXPECT_EQ(ResultsCellText(store, impedance, 0, 1), "25.0000");
    EXPECT_EQ(ResultsCellText(store, impedance, 0, 2), "-50.0000");
    const ResultsView admittance{0, ChartType::Admittance, ValueType::Absolute, 50};
    // Y of 25 - j50 is 0.008 + j0.016 siemens: the susceptance is positive.
    EXPECT_EQ(ResultsCellText(store, admittance, 0, 2), ".016000");
    // A purely reactive load sits on the outer circle: infinite SWR.
    EXPECT_EQ(ResultsCellText(store, impedance, 1, 3), "inf");
    // The admittance of a short circuit is not finite either.
    EXPECT_EQ(ResultsCellText(store, admittance, 2, 1), "nan");
}

// Lossless loads along the outer circle, and a negative resistance: the SWR
// is "inf" for every one of them, and negative values keep their sign in
// the masks without '-'.
TEST(ResultsTable, OuterCircleAndNegativeValues) {
    // Points 0 to 2 have zero resistance; point 3 is -0.5 ohms with no reactance.
    const DataSetStore store =
        StoreWithLoads({{1, 2, 3, 4}, {0, 0, 0, -0.5}, {-99.25, -28.75, 21, 0}}, 50);
    for (ChartType chartType : {ChartType::Impedance, ChartType::Admittance})
        for (ValueType valueType : {ValueType::Absolute, ValueType::Normalized})
            for (int point = 0; point < 3; ++point)
                EXPECT_EQ(ResultsCellText(store, {0, chartType, valueType, 50}, point, 3), "inf")
                    << point;
    const ResultsView impedance{0, ChartType::Impedance, ValueType::Absolute, 50};
    // A magnitude below one is written without its leading zero, sign kept.
    EXPECT_EQ(ResultsCellText(store, impedance, 3, 1), "-.5000");
    // |Gamma| = 50.5 / 49.5, so SWR = (100 / 49.5) / (-1 / 49.5) = -100.
    EXPECT_EQ(ResultsCellText(store, impedance, 3, 3), "-100.000");
}

TEST(ResultsTable, StepsOutsideTheStoreFallBackToTheLoads) {
    // Step 0 has two loads and step 1 has two more, so only steps 0 and 1 exist.
    DataSetStore store = StoreWithLoads({{1, 2}, {50, 60}, {0, 10}}, 50);
    store.AddValueToArrays({{1, 2}, {10, 20}, {0, 0}}, 50);
    struct Case {
        int step;
        int shown;
        bool fellBack;
    };
    for (const Case c : {Case{-1, 0, true}, Case{0, 0, false}, Case{1, 1, false}, Case{2, 0, true},
                         Case{99, 0, true}}) {
        // The flag starts opposite to the expected value, so the check proves ResultsStepFor
        // writes it and does not merely leave it alone.
        bool fellBack = !c.fellBack;
        EXPECT_EQ(ResultsStepFor(store, c.step, fellBack), c.shown) << c.step;
        EXPECT_EQ(fellBack, c.fellBack) << c.step;
    }
    EXPECT_EQ(ResultsRowCount(store, 1), 2);
    EXPECT_EQ(ResultsCellText(store, {1, ChartType::Impedance, ValueType::Absolute, 50}, 1, 1),
              "20.0000");
    // Asking past the points or the steps gives nothing rather than garbage.
    EXPECT_EQ(ResultsCellText(store, {1, ChartType::Impedance, ValueType::Absolute, 50}, 2, 1), "");
    // ResultsStepFor maps a missing step to 0, but cell text for step 5 still comes back empty.
    EXPECT_EQ(ResultsCellText(store, {5, ChartType::Impedance, ValueType::Absolute, 50}, 0, 1), "");

    // Even with no steps at all, step 0 is returned and flagged as a fallback, and it has no rows.
    const DataSetStore empty;
    bool fellBack = false;
    EXPECT_EQ(ResultsStepFor(empty, 0, fellBack), 0);
    EXPECT_TRUE(fellBack);
    EXPECT_EQ(ResultsRowCount(empty, 0), 0);
}

TEST(ResultsTable, Headings) {
    const auto open = ResultsOpenHeadings();
    // The open headings put units after the name without parentheses; absolute impedance headings
    // below wrap them in parentheses.
    EXPECT_EQ(open[0], "MHz");
    EXPECT_EQ(open[1], "Resistance \xCE\xA9");
    EXPECT_EQ(open[2], "Reactance \xCE\xA9");
    EXPECT_EQ(open[3], "SWR");
    struct Case {
        int chart, value;
        const char* col1;
        const char* col2;
    };
    // Admittance headings read the same for both value types, while normalised impedance drops the
    // unit.
    for (const Case c :
         {Case{0, 0, "Resistance (\xCE\xA9)", "Reactance (\xCE\xA9)"},
          Case{0, 1, "Resistance", "Reactance"}, Case{1, 0, "Conductance", "Susceptance"},
          Case{1, 1, "Conductance", "Susceptance"}}) {
        const auto h =
            ResultsValueHeadings(static_cast<ChartType>(c.chart), static_cast<ValueType>(c.value));
        EXPECT_EQ(h[0], c.col1);
        EXPECT_EQ(h[1], c.col2);
    }
}

}  // namespace
}  // namespace vantorel
