/*
 * Runs the tolerance analysis window and draws its histogram. The constructor builds the form,
 * wires Run and Cancel, and routes the background task's progress and completion through a
 * QFutureWatcher. Run reads the fields into a ToleranceRequest, checks it, then starts
 * RunTolerance on the thread pool with a stop token. Finished shows the yield, the worst-SWR
 * figures and the histogram, and hands the SWR spread to the view. ClearResults runs before each
 * run and after a refused or cancelled one, and the destructor stops the task and waits for it
 * before the members go.
 */
#include "windows/tolerance_window.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cmath>

#include "document/document.h"
#include "text/number_text.h"
#include "windows/document_view.h"
#include "windows/place_beside.h"

namespace {

// Show spreads the range from the smallest to the largest finite worst SWR over this many equal
// bars.
constexpr int kHistogramBins = 30;

QString Text(const std::string& s) {
    return QString::fromStdString(s);
}

QString Number(double v) {
    return Text(vantorel::GeneralNumberText(v));
}

double Read(const QLineEdit* field) {
    return vantorel::LenientRead(field->text().toStdString());
}

QLineEdit* Field(QWidget* parent, const char* name, const QString& text) {
    auto* field = new QLineEdit(text, parent);
    field->setObjectName(QLatin1String(name));
    return field;
}

// Infinite and NaN values both fail isfinite and show as inf instead of a formatted number.
QString SwrText(double swr) {
    return std::isfinite(swr) ? Text(vantorel::FormatMask(swr, "###.000")) : QStringLiteral("inf");
}

}  // namespace

ToleranceHistogram::ToleranceHistogram(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ToleranceHistogram"));
    setMinimumSize(360, 160);
}

void ToleranceHistogram::Show(const std::vector<double>& worstSwr, double limit) {
    limit_ = limit;
    bins_.assign(kHistogramBins, 0);
    double lo = INFINITY, hi = -INFINITY;
    for (const double v : worstSwr) {
        // Non-finite values are left out of the range but still counted, in the last bar, below.
        if (!std::isfinite(v)) continue;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // The negated test is true only when no finite value was seen (lo still +inf, hi -inf), so the
    // range falls back to 1.
    if (!(lo <= hi)) lo = hi = 1;
    // A zero-width range would divide by zero below. Example: all draws at 1.5 give lo 1.5 and hi
    // 1.501, and each lands in bar 0.
    if (hi - lo < 1e-6) hi = lo + 1e-3;
    low_ = lo;
    high_ = hi;
    for (const double v : worstSwr) {
        // Example: with lo 1.2 and hi 2.7, v 1.95 gives 0.75 / 1.5 * 30 = 15, so bar 15; v equal
        // to hi gives 30, clamped to 29.
        const int bin = std::isfinite(v)
                            ? std::clamp(static_cast<int>((v - lo) / (hi - lo) * kHistogramBins), 0,
                                         kHistogramBins - 1)
                            : kHistogramBins - 1;
        ++bins_[static_cast<size_t>(bin)];
    }
    update();
}

void ToleranceHistogram::Clear() {
    bins_.clear();
    update();
}

void ToleranceHistogram::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const QRectF area = QRectF(rect()).adjusted(8, 8, -8, -24);
    p.setPen(Qt::black);
    p.drawLine(area.bottomLeft(), area.bottomRight());
    // Bars are scaled to the tallest; with no bars or only empty ones, just the axis is drawn.
    const int most = bins_.empty() ? 0 : *std::max_element(bins_.begin(), bins_.end());
    if (most == 0) return;
    const double width = area.width() / static_cast<double>(bins_.size());
    for (size_t b = 0; b < bins_.size(); ++b) {
        const double height = area.height() * bins_[b] / most;
        // A bar's colour comes from the SWR at its centre, so a bar straddling the limit is
        // coloured by its midpoint.
        const double swr = low_ + (high_ - low_) * (static_cast<double>(b) + 0.5) / bins_.size();
        p.fillRect(QRectF(area.left() + width * static_cast<double>(b), area.bottom() - height,
                          std::max(1.0, width - 1), height),
                   swr <= limit_ ? QColor(60, 160, 60) : QColor(200, 60, 60));
    }
    // The dashed limit line is drawn only when the limit lies within the plotted range.
    if (limit_ >= low_ && limit_ <= high_) {
        const double x = area.left() + area.width() * (limit_ - low_) / (high_ - low_);
        p.setPen(QPen(QColor(0, 120, 0), 1, Qt::DashLine));
        p.drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    }
    p.setPen(Qt::black);
    p.drawText(QRectF(area.left(), area.bottom() + 4, area.width(), 18), Qt::AlignLeft,
               QStringLiteral("SWR ") + SwrText(low_));
    p.drawText(QRectF(area.left(), area.bottom() + 4, area.width(), 18), Qt::AlignHCenter,
               QStringLiteral("worst SWR of each draw"));
    p.drawText(QRectF(area.left(), area.bottom() + 4, area.width(), 18), Qt::AlignRight,
               SwrText(high_));
}

ToleranceWindow::ToleranceWindow(DocumentView& view, QWidget& owner)
    : QWidget(&owner, Qt::Window), view_(view), viewAlive_(&view), owner_(owner) {
    setObjectName(QStringLiteral("ToleranceWindow"));
    lowField_ = Field(this, "ToleranceLowField", {});
    highField_ = Field(this, "ToleranceHighField", {});
    tolField_ = Field(this, "TolerancePercentField", QStringLiteral("5"));
    samplesField_ =
        Field(this, "ToleranceSamplesField", QString::number(vantorel::kDefaultToleranceSamples));
    seedField_ = Field(this, "ToleranceSeedField", QStringLiteral("1"));
    limitField_ = Field(this, "ToleranceLimitField", {});
    runButton_ = new QPushButton(QStringLiteral("Run"), this);
    runButton_->setObjectName(QStringLiteral("ToleranceRunButton"));
    runButton_->setDefault(true);
    cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton_->setObjectName(QStringLiteral("ToleranceCancelButton"));
    cancelButton_->setEnabled(false);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("ToleranceProgressBar"));
    // A 0-to-1 range at 0 shows an empty bar; a 0-to-0 range would show Qt's busy indicator
    // instead.
    progress_->setRange(0, 1);
    progress_->setValue(0);
    resultLabel_ = new QLabel(this);
    resultLabel_->setObjectName(QStringLiteral("ToleranceResultLabel"));
    resultLabel_->setWordWrap(true);
    histogram_ = new ToleranceHistogram(this);

    auto* band = new QHBoxLayout;
    band->addWidget(lowField_);
    band->addWidget(new QLabel(QStringLiteral("to"), this));
    band->addWidget(highField_);
    band->addWidget(new QLabel(QStringLiteral("MHz"), this));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Band:"), band);
    form->addRow(QStringLiteral("Tolerance of L and C (\u00B1%):"), tolField_);
    form->addRow(QStringLiteral("Draws:"), samplesField_);
    form->addRow(QStringLiteral("Seed:"), seedField_);
    form->addRow(QStringLiteral("Pass at SWR \u2264"), limitField_);
    auto* run = new QHBoxLayout;
    run->addWidget(runButton_);
    run->addWidget(cancelButton_);
    run->addWidget(progress_, 1);
    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addLayout(run);
    column->addWidget(resultLabel_);
    column->addWidget(histogram_, 1);

    connect(runButton_, &QPushButton::clicked, this, &ToleranceWindow::Run);
    connect(cancelButton_, &QPushButton::clicked, this, &ToleranceWindow::Cancel);
    // Progress reported by the task arrives through the watcher on the user-interface thread and
    // drives the bar directly.
    connect(&watcher_, &QFutureWatcher<vantorel::ToleranceResult>::progressRangeChanged, progress_,
            &QProgressBar::setRange);
    connect(&watcher_, &QFutureWatcher<vantorel::ToleranceResult>::progressValueChanged, progress_,
            &QProgressBar::setValue);
    connect(&watcher_, &QFutureWatcher<vantorel::ToleranceResult>::finished, this,
            &ToleranceWindow::Finished);
    // The title follows the owner's, so renaming or saving the document retitles this window.
    connect(&owner_, &QWidget::windowTitleChanged, this, &ToleranceWindow::FollowTitle);
    FollowTitle();
    PrefillBand();
    resize(420, 460);
}

ToleranceWindow::~ToleranceWindow() {
    // Stopping first lets the task end early; disconnecting keeps Finished from running on a
    // window being destroyed; waiting keeps the destructor from returning while the task still
    // runs.
    stop_.request_stop();
    watcher_.disconnect(this);
    watcher_.waitForFinished();
    // The view's spread is cleared only when the guarded pointer says the view still exists.
    if (viewAlive_) view_.setToleranceSpread({});
}

ToleranceWindow* ToleranceWindow::ShowFor(QWidget& owner, DocumentView& view) {
    // Only a direct child of the owner counts, so each owner keeps at most one window, reused on
    // later calls.
    auto* window = owner.findChild<ToleranceWindow*>(QString(), Qt::FindDirectChildrenOnly);
    if (window == nullptr) {
        window = new ToleranceWindow(view, owner);
        // Placement happens only at creation; a reused window keeps wherever the user moved it.
        PlaceNewWindow(*window, owner);
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void ToleranceWindow::FollowTitle() {
    QString title = owner_.windowTitle();
    // [*] is Qt's placeholder for the modified mark; it is dropped from the copied title.
    title.remove(QStringLiteral("[*]"));
    setWindowTitle(QStringLiteral("Tolerance - ") + title);
}

void ToleranceWindow::PrefillBand() {
    const vantorel::Document& doc = view_.doc();
    const vantorel::DataSet& loads = doc.Loads();
    double lo = INFINITY, hi = -INFINITY;
    for (const double f : loads.freqs) {
        // Non-finite and non-positive frequencies are left out of the band bounds.
        if (!std::isfinite(f) || f <= 0) continue;
        lo = std::min(lo, f);
        hi = std::max(hi, f);
    }
    // With fewer than two distinct usable frequencies the band fields are left as they are.
    if (lo < hi) {
        lowField_->setText(Number(lo));
        highField_->setText(Number(hi));
    }
    const double circle = doc.SwrCircle();
    // An SWR circle below 1 or not finite falls back to a limit of 2.
    limitField_->setText(Number(circle >= 1 && std::isfinite(circle) ? circle : 2.0));
}

void ToleranceWindow::Run() {
    // A second Run while the task still works is ignored.
    if (Running()) return;
    const vantorel::Document& doc = view_.doc();
    vantorel::ToleranceRequest q;
    q.chain = doc.Chain();
    // The selected step is clamped into 0 to ElementCount before it is analysed.
    q.steps = std::clamp(view_.selectedStep(), 0, doc.ElementCount());
    q.loads = doc.Loads();
    q.z0 = doc.CharacteristicImpedance();
    q.bandLowMHz = Read(lowField_);
    q.bandHighMHz = Read(highField_);
    q.tolPercent = Read(tolField_);
    const double samples = Read(samplesField_);
    // Draw counts outside 1 to kMostToleranceSamples become 0 for the check below; others are
    // truncated, so 2.7 becomes 2.
    q.samples =
        samples >= 1 && samples <= vantorel::kMostToleranceSamples ? static_cast<int>(samples) : 0;
    const double seed = Read(seedField_);
    // A negative or too-large seed becomes 0; the bound stays below 2^64 (about 1.845e19), so the
    // cast cannot overflow, and fractions are truncated.
    q.seed = seed >= 0 && seed < 1.8e19 ? static_cast<uint64_t>(seed) : 0;
    q.limitSwr = Read(limitField_);
    q.spread = true;
    // Results are cleared before the check, so a refused request leaves nothing from an earlier
    // run on view.
    ClearResults();
    if (const std::string problem = vantorel::ToleranceRequestProblem(q); !problem.empty()) {
        resultLabel_->setText(QStringLiteral("Cannot analyse: ") + Text(problem) +
                              QLatin1Char('.'));
        return;
    }
    request_ = q;
    // Each run gets a fresh stop source; otherwise a stop requested for an earlier run would end
    // this one at once.
    stop_ = std::stop_source();
    progress_->setRange(0, q.samples);
    progress_->setValue(0);
    runButton_->setEnabled(false);
    cancelButton_->setEnabled(true);
    resultLabel_->setText(
        QStringLiteral("Drawing %1 variants of step %2...").arg(q.samples).arg(q.steps));
    watcher_.setFuture(QtConcurrent::run(
        [q, token = stop_.get_token()](QPromise<vantorel::ToleranceResult>& promise) {
            promise.addResult(vantorel::RunTolerance(
                q,
                [&promise](int done, int total) {
                    // These calls run on the worker thread; the watcher relays them to the bar.
                    promise.setProgressRange(0, total);
                    promise.setProgressValue(done);
                },
                token));
        }));
}

void ToleranceWindow::ClearResults() {
    histogram_->Clear();
    resultLabel_->clear();
    resultLabel_->setToolTip(QString());
    progress_->setRange(0, 1);
    progress_->setValue(0);
    view_.setToleranceSpread({});
}

void ToleranceWindow::Cancel() {
    // Cancel only requests the stop; Finished reports the cancellation once the task has ended.
    stop_.request_stop();
}

void ToleranceWindow::Finished() {
    runButton_->setEnabled(true);
    cancelButton_->setEnabled(false);
    const QFuture<vantorel::ToleranceResult> future = watcher_.future();
    // When the task added no result, the buttons are still reset but nothing is shown.
    if (future.resultCount() == 0) return;
    const vantorel::ToleranceResult r = future.result();
    if (r.cancelled) {
        ClearResults();
        resultLabel_->setText(QStringLiteral("Analysis cancelled."));
        return;
    }
    if (!r.error.empty()) {
        ClearResults();
        resultLabel_->setText(QStringLiteral("Cannot analyse: ") + Text(r.error) +
                              QLatin1Char('.'));
        return;
    }
    // Example: a yield of 0.875 shows as 87.5 %.
    resultLabel_->setText(
        QStringLiteral("Yield %1 % (worst SWR \u2264 %2 over %3 loads in the band); worst SWR: "
                       "median %4, 95 % %5, largest %6")
            .arg(Text(vantorel::FormatMask(100 * r.yield, "##0.0")))
            .arg(Number(request_.limitSwr))
            .arg(r.loadsInBand)
            .arg(SwrText(r.worstSwrP50), SwrText(r.worstSwrP95), SwrText(r.worstSwrMax)));
    resultLabel_->setToolTip(QStringLiteral("yield %1, p50 %2, p95 %3, max %4")
                                 .arg(Number(r.yield), Number(r.worstSwrP50), Number(r.worstSwrP95),
                                      Number(r.worstSwrMax)));
    // The histogram and spread use request_, the request this run started with, not the fields as
    // edited since.
    histogram_->Show(r.worstSwr, request_.limitSwr);
    DocumentView::ToleranceSpread spread;
    // The spread is tied to the analysed step and the load frequencies the draws used.
    spread.step = request_.steps;
    spread.freqs = request_.loads.freqs;
    spread.low = r.spreadLow;
    spread.high = r.spreadHigh;
    spread.lossLowDb = r.spreadLossLowDb;
    spread.lossHighDb = r.spreadLossHighDb;
    view_.setToleranceSpread(std::move(spread));
}
