#pragma once

#include <QTableView>
#include <array>

// The results table's view: four columns at 20 %, 30 %, 30 % and 20 % of the
// visible width, no row header, single-row selection, no sorting. A column
// whose texts do not fit its share is widened to them (the table then
// scrolls sideways), so no number is cut short; the user may resize any
// column by its header, and that column then keeps the user's width.
// The fifth column of a lossy chain ("Loss dB") must be readable at the
// window's default size, where five one-line headings do not fit: while it
// is there the headings wrap at their spaces onto two lines, so each column
// needs only its longest word or cell ("Resistance", "Loss"), and the
// columns share the width by 16 %, 24 %, 24 %, 16 % and 20 %.
class PointsTableView : public QTableView {
    Q_OBJECT
  public:
    explicit PointsTableView(QWidget* parent = nullptr);

    void FitColumns();
    // The width column `column`'s texts need: the widest of a sample of rows
    // (the first and last, those in view and some spread between) and the
    // heading, with the cell's margins and a digit to spare.
    int ContentWidth(int column) const;
    // Whether the headings wrap (the fifth column is shown).
    bool WrapsHeadings() const { return wrapsHeadings_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void WrapHeadings(bool wrap);

    static constexpr int kColumns = 5;
    bool wrapsHeadings_ = false;
    bool fitting_ = false;
    std::array<bool, kColumns> userSized_{};
};
