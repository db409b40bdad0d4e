#pragma once

// The two-port fixtures of tests/data/twoport, written once by
// scripts/make-twoport-fixtures.sh from scikit-rf: Touchstone files of a
// measured part, and CSV tables of what scikit-rf makes of them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "calc/data_set.h"
#include "calc/element.h"
#include "exchange/two_port_reader.h"

namespace two_port_fixtures {

inline std::string TwoPortData(const std::string& name) {
    return std::string(VANTOREL_TEST_DATA) + "/twoport/" + name;
}

// The rows of a CSV fixture below its heading, every field a number.
inline std::vector<std::vector<double>> NumberRows(const std::string& name) {
    std::ifstream in(TwoPortData(name));
    EXPECT_TRUE(in.good()) << name;
    std::vector<std::vector<double>> rows;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::stringstream fields(line);
        std::vector<double> row;
        std::string field;
        while (std::getline(fields, field, ',')) row.push_back(std::stod(field));
        rows.push_back(row);
    }
    return rows;
}

// The loads of through_fixture.csv and what scikit-rf sees of them through
// the measured part (v2_s_db_21_12_ref_50_75.s2p, 50 ohms at both ports
// once renormalised): at its port 2 with the load on port 1, and reversed.
struct Through {
    vantorel::DataSet loads, seen, seenReversed;
};

inline Through ReadThrough() {
    Through t;
    for (const std::vector<double>& v : NumberRows("through_fixture.csv")) {
        for (vantorel::DataSet* d : {&t.loads, &t.seen, &t.seenReversed}) d->freqs.push_back(v[0]);
        t.loads.resistances.push_back(v[1]);
        t.loads.reactances.push_back(v[2]);
        t.seen.resistances.push_back(v[3]);
        t.seen.reactances.push_back(v[4]);
        t.seenReversed.resistances.push_back(v[5]);
        t.seenReversed.reactances.push_back(v[6]);
    }
    return t;
}

// A two-port element of a fixture file, port 1 toward the load unless
// `reversed`.
inline vantorel::Element FromFile(const std::string& name, bool reversed = false) {
    const vantorel::TwoPortImportResult read = vantorel::ReadTwoPortFile(TwoPortData(name));
    EXPECT_TRUE(read.ok) << name << ": " << read.error.Text();
    return vantorel::TwoPortElement(read.data.table, reversed);
}

}  // namespace two_port_fixtures
