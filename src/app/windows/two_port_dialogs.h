#pragma once

#include <QDialog>
#include <optional>

#include "calc/data_set.h"
#include "calc/element.h"

class CableGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The editor of a measured two-port (the row of kind 12 in the
// transformation list): what the table spans, the orientation, and a
// reload from a Touchstone file. Its element is taken back by the caller
// on OK, as one change.
class TwoPortDialog : public QDialog {
    Q_OBJECT

  public:
    TwoPortDialog(const vantorel::Element& element, QWidget* parent);
    // The element as the dialog leaves it.
    vantorel::Element Element() const;

  private:
    void Reload();
    void ShowTable();

    vantorel::Element element_;
    QLabel* TwoPortRange = nullptr;
    QCheckBox* TwoPortReversed = nullptr;
    QPushButton* TwoPortReload = nullptr;
};

// Tools > "Remove Fixture...": the loads were measured through a fixture,
// given as its .s2p file (loads at port 2, or port 1 when reversed) or as a
// port extension of a length of line (lossless, or a cable of the list);
// OK computes the loads at the fixture's far side.
class RemoveFixtureDialog : public QDialog {
    Q_OBJECT

  public:
    RemoveFixtureDialog(const vantorel::DataSet& measured, double z0Ohms, QWidget* parent);
    // The loads behind the fixture, once OK was pressed and they could be
    // computed.
    const std::optional<vantorel::DataSet>& Loads() const { return loads_; }

  private:
    void Browse();
    void Compute();
    void ShowChoice();

    vantorel::DataSet measured_;
    std::optional<vantorel::DataSet> loads_;
    QRadioButton* FixtureFromFile = nullptr;
    QRadioButton* FixturePortExtension = nullptr;
    QLineEdit* FixturePath = nullptr;
    QPushButton* FixtureBrowse = nullptr;
    QCheckBox* FixtureReversed = nullptr;
    QLineEdit* FixtureLineImpedance = nullptr;
    QLineEdit* FixtureLength = nullptr;
    CableGroup* FixtureCable = nullptr;
};
