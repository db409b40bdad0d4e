/*
 * The editor window for one chain element: a kind menu, one or two value fields and a
 * test-frequency field, with the reactance and susceptance the element amounts to shown as the
 * user types. Every field edit runs CalcValues, which reads the fields and asks the calc layer for
 * the element's figures, using the cable and loss sections' values. A kind change first runs
 * UpdateFields, which shows the fields, cable section, Losses button and slider names that the
 * kind needs. All writes go through the EditorHost: Apply writes once, while the wheel, keys and
 * sliders reach SetTunedValue, which writes each step into the tuning burst in progress, and
 * EndTuning closes that burst. init binds the host after construction; until then, and once the
 * host is destroyed, Host() is null and no write happens.
 */
#include "windows/transformation_edit_window.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "calc/constants.h"
#include "calc/element.h"
#include "calc/transformation_type.h"
#include "commands/command_router.h"
#include "commands/menu_bar.h"
#include "platform/app_settings.h"
#include "platform/modal_services.h"
#include "text/number_text.h"
#include "tune/tuning_step.h"
#include "windows/cable_group.h"
#include "windows/dialog_keys.h"
#include "windows/editor_host.h"
#include "windows/editor_titles.h"
#include "windows/loss_group.h"
#include "windows/tool_tips.h"
#include "windows/tuning_strip.h"
#include "windows/value_tuner.h"

namespace {

// Creates a child of `parent` at a fixed place in the designed area, under the object name by
// which tool_tips::Apply and the tuning code find it; Qt's parent-child tree owns it from then on.
template <typename T>
T* Make(QWidget* parent, const char* name, int left, int top, int width, int height) {
    auto* w = new T(parent);
    w->setObjectName(QLatin1String(name));
    w->setGeometry(left, top, width, height);
    return w;
}

// Every figure and every write reads its fields through this, so typed text and tuned text are
// parsed alike.
double ReadField(const QLineEdit* field) {
    return vantorel::LenientRead(field->text().toStdString());
}

QString NumberText(double v) {
    return QString::fromStdString(vantorel::GeneralNumberText(v));
}

// A value put into a field by the program: the field shows its start, where
// the digits that matter are; a narrow field would otherwise show the end of
// a long number ("5100000001" of 0.5254535100000001).
void ShowNumber(QLineEdit* field, double v) {
    field->setText(NumberText(v));
    field->setCursorPosition(0);
}

QString Masked(double v, const char* mask) {
    return QString::fromStdString(vantorel::FormatMask(v, mask));
}

}  // namespace

TransformationEditWindow::TransformationEditWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("TransformationEditWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Transformation"));

    // The controls keep their places in a 418 x 297 content area; the menu
    // bar (the application's commands stay at hand while the editor is in
    // front) goes above it where the platform puts it inside the window.
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("TransformationEditContent"));
    content->setFixedSize(418, 297);

    PopupMenu1 = Make<QComboBox>(content, "PopupMenu1", 20, 14, 258, 20);
    // Item i is the kind with code i, so currentIndex() serves as the kind's code wherever it is
    // read: KindOfCode, CodeOf and the Element written.
    for (int code = 0; code < vantorel::kTransformationTypeCount; ++code) {
        const std::string_view name = vantorel::TransformationName(code);
        PopupMenu1->addItem(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    }
    // The menu is filled and set before its signal is connected, so no handler runs on the
    // half-built window.
    PopupMenu1->setCurrentIndex(0);
    TextField1 = Make<QLineEdit>(content, "TextField1", 20, 46, 80, 22);
    StaticText1 = Make<QLabel>(content, "StaticText1", 112, 47, 225, 20);
    TextField2 = Make<QLineEdit>(content, "TextField2", 20, 80, 80, 22);
    StaticText2 = Make<QLabel>(content, "StaticText2", 112, 81, 225, 20);
    StaticText3 = Make<QLabel>(content, "StaticText3", 20, 123, 224, 20);
    StaticText3->setText(QStringLiteral("Calculated Values:"));
    TextField3 = Make<QLineEdit>(content, "TextField3", 20, 156, 80, 22);
    StaticText4 = Make<QLabel>(content, "StaticText4", 112, 157, 225, 20);
    StaticText4->setText(QStringLiteral("MHz"));
    StaticText5 = Make<QLabel>(content, "StaticText5", 20, 191, 378, 20);
    StaticText6 = Make<QLabel>(content, "StaticText6", 20, 223, 378, 20);
    // Holds the element index for anyone inspecting the window; never shown.
    StaticText7 = Make<QLabel>(content, "StaticText7", 298, 15, 100, 20);
    StaticText7->hide();
    // In the free strips of the designed area: nothing designed moves.
    tuningHint_ = Make<QLabel>(content, "TuningHintLabel", 20, 103, 378, 18);
    ShowTuningHint();
    tuningHint_->setForegroundRole(QPalette::PlaceholderText);
    // Smaller than the window font: 1.5 points less but at least 6 when the size is in points,
    // else 2 pixels less but at least 8, since Qt gives a pointSizeF of -1 for a pixel-sized font;
    // 13 pt becomes 11.5 pt.
    QFont hintFont = tuningHint_->font();
    if (hintFont.pointSizeF() > 0)
        hintFont.setPointSizeF(std::max(6.0, hintFont.pointSizeF() - 1.5));
    else
        hintFont.setPixelSize(std::max(8, hintFont.pixelSize() - 2));
    tuningHint_->setFont(hintFont);
    tuningStepLabel_ = Make<QLabel>(content, "TuningStepLabel", 340, 47, 70, 20);
    tuningStepLabel_->setFont(hintFont);
    tuningStepLabel_->hide();
    PushButton1 = Make<QPushButton>(content, "PushButton1", 232, 257, 80, 20);
    PushButton1->setText(QStringLiteral("Apply"));
    PushButton1->setDefault(true);
    PushButton2 = Make<QPushButton>(content, "PushButton2", 55, 257, 80, 20);
    PushButton2->setText(QStringLiteral("Close"));

    // The chain makes the focus cycle first value, Apply, Close, kind menu, second value,
    // frequency.
    setTabOrder(TextField1, PushButton1);
    setTabOrder(PushButton1, PushButton2);
    setTabOrder(PushButton2, PopupMenu1);
    setTabOrder(PopupMenu1, TextField2);
    setTabOrder(TextField2, TextField3);

    // A new kind ends the burst in progress, so the next tuning step starts a change of its own,
    // and the hint loses any "Tuned to" text.
    connect(PopupMenu1, &QComboBox::currentIndexChanged, this, [this](int) {
        EndTuning();
        ShowTuningHint();
        PopupMenu1_Change();
    });
    // textChanged also fires on text the program sets (ShowNumber, a cable's impedance, a refused
    // step put back), so the figures always follow the fields.
    for (QLineEdit* field : {TextField1, TextField2, TextField3})
        connect(field, &QLineEdit::textChanged, this, [this](const QString&) { CalcValues(); });
    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    connect(PushButton2, &QPushButton::clicked, this, [this] { PushButton2_Action(); });
    // The strip drives the same two value fields as the tuners: its value callback writes through
    // SetTunedValue, its second callback ends the burst.
    tuningStrip_ = new TuningStrip(
        this, {TextField1, TextField2},
        [this](QLineEdit* field, double value) { SetTunedValue(field, value); },
        [this] { EndTuning(); });
    // Capacitors and inductors read in engineering units beside their
    // slider ("2.400 nH" for the field's 0.0024 uH).
    tuningStrip_->readout = [this](const QLineEdit* field) -> TuningStrip::Readout {
        // An empty Readout for the length field, the line kinds and the transformer; SetTunedValue
        // then leaves the hint as it is.
        const std::optional<vantorel::TransformationType> kind =
            vantorel::KindOfCode(PopupMenu1->currentIndex());
        if (!kind || field != TextField1 || !vantorel::IsLumpedTransformationType(*kind)) return {};
        const double v = vantorel::LenientRead(field->text().toStdString());
        const bool capacitor = *kind == vantorel::TransformationType::kSeriesCapacitor ||
                               *kind == vantorel::TransformationType::kShuntCapacitor;
        return {QString::fromStdString(capacitor ? vantorel::CapacitanceText(v)
                                                 : vantorel::InductanceText(v)),
                QString::fromStdString(vantorel::GeneralNumberText(v)) +
                    (capacitor ? QStringLiteral(" pF") : QStringLiteral(" uH"))};
    };
    // One tuner per value field; its rule comes from the host's settings, or from none while there
    // is no host.
    for (QLineEdit* field : {TextField1, TextField2}) {
        auto* tuner = new ValueTuner(
            field, [this, field](int notches, double scale) { TuneField(field, notches, scale); },
            [this] { EndTuning(); });
        tuner->settings = [this]() -> AppSettings* {
            EditorHost* host = Host();
            return host != nullptr ? &host->Settings() : nullptr;
        };
        // Kept so that the destructor can delete each tuner itself.
        tuners_.push_back(tuner);
        tuner->ruleChanged = [this] { ShowTuningStep(); };
        tuner->extendMenu = [this](QMenu& menu) {
            QAction* sliders = menu.addAction(QStringLiteral("Tuning Sliders"));
            sliders->setObjectName(QStringLiteral("TuningSlidersItem"));
            sliders->setCheckable(true);
            sliders->setChecked(tuningStrip_->isVisibleTo(this));
            connect(sliders, &QAction::toggled, this, [this](bool shown) {
                if (EditorHost* host = Host()) host->Settings().setTuningSlidersShown(shown);
                ShowTuningSliders(shown);
            });
        };
        // Typing starts a change of its own.
        connect(field, &QLineEdit::textEdited, this, [this] {
            EndTuning();
            ShowTuningHint();
        });
        CommandRouter::PassDocumentUndo(field);
    }
    // Both handlers return false without a host or when UndoChange refuses, so the command counts
    // as handled only when a change was undone or redone.
    for (const bool redo : {false, true}) {
        AddMenuHandler(redo ? QStringLiteral("EditRedo") : QStringLiteral("EditUndo"),
                       [this, redo] {
                           EditorHost* host = Host();
                           if (host == nullptr || !host->UndoChange(redo)) return false;
                           // The other item may have become possible.
                           if (menuBar_ != nullptr) menuBar_->UpdateEnabling();
                           return true;
                       });
    }

    // Created last, so its fields follow the designed ones in the focus
    // order. It sits below the designed content area, which keeps its size
    // and places; the window grows by the group while a line kind is shown.
    cableGroup_ = new CableGroup(this);
    cableGroup_->hide();
    // The chosen cable's impedance goes into the first field, whose textChanged then reruns
    // CalcValues.
    connect(cableGroup_, &CableGroup::impedanceChosen, this,
            [this](double ohms) { ShowNumber(TextField1, ohms); });
    connect(cableGroup_, &CableGroup::lineChanged, this, [this] { CalcValues(); });
    lossGroup_ = new LossGroup(this);
    lossGroup_->hide();
    connect(lossGroup_, &LossGroup::lossChanged, this, [this] { CalcValues(); });
    // Where the hidden index label sits: a free place of the designed area.
    lossesButton_ = Make<QPushButton>(content, "LossesButton", 298, 13, 100, 22);
    lossesButton_->setText(QStringLiteral("Losses"));
    lossesButton_->setCheckable(true);
    lossesButton_->setToolTip(
        QStringLiteral("A real part: its Q, how Q follows frequency, and its self-resonance."));
    // ChosenLoss reads this button, so a toggle both shows or hides the loss group and
    // recalculates with or without the loss.
    connect(lossesButton_, &QPushButton::toggled, this, [this](bool) {
        UpdateFields();
        CalcValues();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(content);
    // Top to bottom: designed area, cable section, loss section, sliders; hidden groups take no
    // room.
    layout->addWidget(cableGroup_);
    layout->addWidget(lossGroup_);
    layout->addWidget(tuningStrip_);
    tuningStrip_->hide();                              // init shows it when the user wants it
    layout->setSizeConstraint(QLayout::SetFixedSize);  // not resizable
    tool_tips::Apply(*this);

    // With kind 0 and empty fields; CalcValues then shows "-", since the first value reads as not
    // above zero.
    UpdateFields();
    CalcValues();
}

TransformationEditWindow::~TransformationEditWindow() {
    // The fields lose the focus while the window is taken apart; the tuners
    // must not call back into what is already gone.
    for (ValueTuner* tuner : tuners_) delete tuner;
}

void TransformationEditWindow::init(EditorHost* owner, double characteristicImpedance,
                                    double testFrequency, int index) {
    // Host() returns null until hostLifetime_ is set, and the QPointer clears itself when the host
    // object is destroyed; everything below that reads settings or elements goes through Host().
    host_ = owner;
    hostLifetime_ = owner != nullptr ? owner->HostLifetime() : nullptr;
    // The application's commands work while the editor is in front, as in
    // the load editor; the bar sits above the controls, which keep their
    // places.
    if (owner != nullptr && menuBar_ == nullptr) {
        menuBar_ = new MenuBar1(this, owner->Commands());
        static_cast<QVBoxLayout*>(layout())->setMenuBar(menuBar_);
    }
    if (owner != nullptr) owner->TrackEditor(this);
    EditorHost* host = Host();
    // The sliders show as the user last chose, in every editor.
    tuningStrip_->setVisible(host != nullptr && host->Settings().tuningSlidersShown());
    characteristic = characteristicImpedance;
    // The title is "Transformation: " plus the kind's menu text; PopupMenu1_Change refreshes it.
    editor_titles::Follow(*this, qobject_cast<QWidget*>(hostLifetime_.data()), [this] {
        return QStringLiteral("Transformation: ") + PopupMenu1->currentText();
    });
    // Zero or a negative frequency, as Add passes for a new element, leaves the field as it was.
    if (testFrequency > 0) ShowNumber(TextField3, testFrequency);
    transNumber = index;
    if (index != -1 && host) {
        vantorel::Element element;
        if (host->GetTransformationInfo(index, element)) ShowValues(element);
    }
    // setCurrentIndex emits nothing when the kind stays the same, so these run here as well as in
    // the kind change handler.
    UpdateFields();
    CalcValues();
    StaticText7->setText(QString::number(index));
    show();
    raise();
    activateWindow();
}

void TransformationEditWindow::UpdateFields() {
    const std::optional<vantorel::TransformationType> kind =
        vantorel::KindOfCode(PopupMenu1->currentIndex());
    // A code with no kind changes nothing.
    if (!kind) return;
    const std::string_view unit = vantorel::TransformationUnit(*kind);
    TextField1->show();
    TextField1->setToolTip(tool_tips::FirstValue(*kind));
    StaticText1->show();
    StaticText1->setText(QString::fromUtf8(unit.data(), static_cast<qsizetype>(unit.size())));
    const bool line = vantorel::IsLineTransformationType(*kind);
    TextField2->setVisible(line);
    StaticText2->setVisible(line);
    if (tuningStrip_ != nullptr) {
        tuningStrip_->FollowFields();
        tuningStrip_->UpdateReadouts();
        using vantorel::TransformationType;
        const bool capacitor = *kind == TransformationType::kSeriesCapacitor ||
                               *kind == TransformationType::kShuntCapacitor;
        const bool resistor = *kind == TransformationType::kSeriesResistor ||
                              *kind == TransformationType::kShuntResistor;
        // Line kinds are tested first; every kind not named here gets "Inductance".
        const QString what = line        ? QStringLiteral("Impedance")
                             : capacitor ? QStringLiteral("Capacitance")
                             : resistor  ? QStringLiteral("Resistance")
                             : *kind == TransformationType::kIdealTransformer
                                 ? QStringLiteral("Ratio")
                                 : QStringLiteral("Inductance");
        tuningStrip_->Name(0, what + QStringLiteral(" (") + StaticText1->text() + QLatin1Char(')'));
        tuningStrip_->Name(1, QStringLiteral("Length (meters)"));
    }
    if (line) StaticText2->setText(QStringLiteral("meters"));
    ShowTuningStep();
    // The window grows below its designed area; nothing designed moves.
    cableGroup_->setVisible(line);
    const bool lumped = vantorel::IsLumpedTransformationType(*kind);
    lossesButton_->setVisible(lumped);
    lossGroup_->setVisible(lumped && lossesButton_->isChecked());
    // Under the fixed-size constraint, activating resizes the window at once to the groups now
    // shown.
    if (layout() != nullptr) layout()->activate();
}

vantorel::LineProperties TransformationEditWindow::ChosenLine() const {
    const std::optional<vantorel::TransformationType> kind =
        vantorel::KindOfCode(PopupMenu1->currentIndex());
    if (kind && vantorel::IsLineTransformationType(*kind)) return cableGroup_->Line();
    return {};
}

vantorel::PartLoss TransformationEditWindow::ChosenLoss() const {
    const std::optional<vantorel::TransformationType> kind =
        vantorel::KindOfCode(PopupMenu1->currentIndex());
    if (kind && vantorel::IsLumpedTransformationType(*kind) && lossesButton_->isChecked())
        return lossGroup_->Loss();
    return {};
}

void TransformationEditWindow::CalcValues() {
    const double f = ReadField(TextField3);
    const double P = ReadField(TextField1);
    const double Q = ReadField(TextField2);
    const double Z0 = characteristic;
    // The cable section follows the fields even when no figures can be shown.
    cableGroup_->MatchImpedance(P);
    cableGroup_->ShowReadouts(Q, f);
    {
        using vantorel::TransformationType;
        const int code = PopupMenu1->currentIndex();
        // The loss readout is told whether the part is a capacitor.
        lossGroup_->ShowReadout(code == vantorel::CodeOf(TransformationType::kSeriesCapacitor) ||
                                    code == vantorel::CodeOf(TransformationType::kShuntCapacitor),
                                P, f);
    }

    // With a first value of 0 or less, or a frequency giving no positive Hz, both lines show "-".
    if (f * vantorel::kHzPerMHz <= 0 || P <= 0) {
        StaticText5->setText(QStringLiteral("-"));
        StaticText6->setText(QStringLiteral("-"));
        return;
    }
    const std::optional<vantorel::TransformationType> kind =
        vantorel::KindOfCode(PopupMenu1->currentIndex());
    // A code with no kind keeps the last text.
    if (!kind) return;
    const std::optional<vantorel::ElementFigures> figures =
        vantorel::ElementAlone(*kind, P, Q, f, ChosenLine(), ChosenLoss());
    if (!figures) {
        StaticText5->setText(QStringLiteral("-"));
        StaticText6->setText(QStringLiteral("-"));
        return;
    }
    // The sign is left out only where the figure cannot be negative.
    const bool positive = *kind == vantorel::TransformationType::kShuntCapacitor ||
                          *kind == vantorel::TransformationType::kSeriesInductor;
    const char* mask = positive ? "###.00000" : "-###.00000";
    const double X = figures->reactance;
    const double B = figures->susceptance;
    // Non-finite results (a line of length 0) show as inf/-inf/nan, the
    // system's one text for them.
    StaticText5->setText(Masked(X, mask) + QStringLiteral(" ohms (") + Masked(X / Z0, mask) +
                         QStringLiteral(" chartohms) reactance"));
    StaticText6->setText(Masked(B, mask) + QStringLiteral(" mhos (") + Masked(B * Z0, mask) +
                         QStringLiteral(" chartmhos) susceptance"));
}

void TransformationEditWindow::ChangeTransitionNumber(int index) {
    transNumber = index;
    // A new index means the editor no longer waits for an element to come back.
    detachedBy_ = 0;
    detachedIndex_ = -1;
    StaticText7->setText(QString::number(index));
}

void TransformationEditWindow::Detach(std::uint64_t change) {
    const int former = transNumber;
    // This clears the detachment fields, so the former index is saved before and both fields are
    // set after.
    ChangeTransitionNumber(-1);
    detachedBy_ = change;
    detachedIndex_ = former;
}

void TransformationEditWindow::Reattach(int index) {
    ChangeTransitionNumber(index);
    // The element that came back may differ from the fields.
    ShowElement();
}

void TransformationEditWindow::PopupMenu1_Change() {
    UpdateFields();
    CalcValues();
    editor_titles::Refresh(*this);
}

void TransformationEditWindow::PushButton1_Action() {
    // Ending the burst first keeps an Apply from joining a tuning change in progress.
    EndTuning();
    WriteElement(false);
}

bool TransformationEditWindow::WriteElement(bool tuning) {
    EditorHost* host = Host();
    // False without a host or with an unknown kind code: nothing is written.
    if (host == nullptr) return false;
    const int kind = PopupMenu1->currentIndex();
    if (!vantorel::IsKnownTransformationType(kind)) return false;
    const double P = ReadField(TextField1);
    const double Q = ReadField(TextField2);
    // An element more must fit the results of every load in memory.
    vantorel::Element old;
    // An index of -1, or one past the chain, fails here, and the write appends.
    const bool appends = !host->GetTransformationInfo(transNumber, old);
    // The problem is fetched on every write but blocks only an append; an edit of an existing
    // element goes through.
    if (const std::string problem = host->AppendBudgetProblem(); appends && !problem.empty()) {
        vantorel::ModalServices::Instance().ShowMessage(
            this, QStringLiteral("The element cannot be added: %1.")
                      .arg(QString::fromStdString(problem)));
        return false;
    }
    // An index that no longer names an element (the chain was cleared)
    // appends; from then on the editor edits what it appended.
    vantorel::Element element{kind, P, Q, ChosenLine()};
    element.loss = ChosenLoss();
    // The host returns the element's index, new after an append, and the editor edits that element
    // from then on; a stale detachment is cleared too.
    ChangeTransitionNumber(tuning ? host->TuneTransformation(transNumber, element)
                                  : host->UpdateTransformation(transNumber, element));
    host->SetTestFreq(transNumber, ReadField(TextField3));
    // Undo's shortcut works only while its item is enabled.
    if (menuBar_ != nullptr) menuBar_->UpdateEnabling();
    return true;
}

// Nothing happens without a host or with an unknown kind.
void TransformationEditWindow::TuneField(QLineEdit* field, int notches, double scale) {
    if (Host() == nullptr) return;
    const int code = PopupMenu1->currentIndex();
    const std::optional<vantorel::TransformationType> kind = vantorel::KindOfCode(code);
    if (!kind) return;
    vantorel::TuningRule rule = Host()->Settings().tuningRule();
    // Component series are for capacitor and inductor values; impedances
    // and lengths of lines step by a share.
    if (field != TextField1 || vantorel::IsLineTransformationType(*kind) ||
        *kind == vantorel::TransformationType::kIdealTransformer)
        rule.series.reset();
    const double value = ReadField(field);
    const double tuned = vantorel::TunedValue(value, notches, scale, rule);
    // A step that leaves the value as it was writes nothing, so no empty change arises.
    if (tuned != value) SetTunedValue(field, tuned);
}

void TransformationEditWindow::ShowTuningStep() {
    if (tuningStepLabel_ == nullptr) return;
    const std::optional<vantorel::TransformationType> kind =
        vantorel::KindOfCode(PopupMenu1->currentIndex());
    vantorel::TuningRule rule =
        Host() != nullptr ? Host()->Settings().tuningRule() : vantorel::TuningRule{};
    // As TuneField steps: series values only for capacitors and inductors.
    if (!kind || vantorel::IsLineTransformationType(*kind) ||
        *kind == vantorel::TransformationType::kIdealTransformer)
        rule.series.reset();
    // Plain is no series and a 1.0 percent step; a line kind at 1.0 percent hides the label, while
    // a capacitor with a series shows "step " and the rule's name.
    const bool plain = !rule.series && rule.percent == 1.0;
    tuningStepLabel_->setText(
        QStringLiteral("step %1").arg(QString::fromStdString(vantorel::TuningRuleName(rule))));
    tuningStepLabel_->setVisible(!plain);
}

void TransformationEditWindow::SetTunedValue(QLineEdit* field, double value) {
    // A non-finite tuned value leaves field and document untouched.
    if (!std::isfinite(value)) return;
    const QString former = field->text();
    // The sliders' values too: a tuned value never carries more digits
    // than a person can use.
    ShowNumber(field, vantorel::RoundTuned(value, ReadField(field)));
    if (!WriteElement(true)) {
        // Putting the old text back reruns CalcValues for it through textChanged.
        field->setText(former);
        return;
    }
    // The field keeps the chain's units; the value tuned to is read out in
    // engineering units under it, exact in the tooltip.
    const TuningStrip::Readout readout = tuningStrip_->readout(field);
    if (!readout.text.isEmpty()) {
        tuningHint_->setText(QStringLiteral("Tuned to ") + readout.text);
        tuningHint_->setToolTip(readout.exact);
    }
}

void TransformationEditWindow::ShowTuningHint() {
    tuningHint_->setText(
        QStringLiteral("Wheel or \u2191/\u2193 tunes live \u00B7 Shift \u00D710, Ctrl \u00F710 "
                       "\u00B7 right-click: step, sliders"));
    // The exact-value tooltip belongs to a "Tuned to" text only.
    tuningHint_->setToolTip({});
}

void TransformationEditWindow::ShowTuningSliders(bool shown) {
    tuningStrip_->FollowFields();
    tuningStrip_->setVisible(shown);
}

void TransformationEditWindow::EndTuning() {
    if (EditorHost* host = Host()) host->EndTuning();
}

void TransformationEditWindow::ShowElement() {
    EditorHost* host = Host();
    vantorel::Element element;
    // An index that names no element leaves the fields as they are.
    if (host != nullptr && host->GetTransformationInfo(transNumber, element)) ShowValues(element);
}

void TransformationEditWindow::ShowValues(const vantorel::Element& element) {
    ShowTuningHint();
    // The kind goes in first: its change handler ends tuning and updates the fields before the
    // values arrive, and each value then reruns CalcValues.
    PopupMenu1->setCurrentIndex(element.type);
    ShowNumber(TextField1, element.value);
    ShowNumber(TextField2, element.value2);
    cableGroup_->SetLine(element.line, element.value);
    lossGroup_->SetLoss(element.loss);
    // On exactly when the element carries a loss that is not ideal; the toggle's handler then
    // shows the loss group.
    lossesButton_->setChecked(!element.loss.IsIdeal());
}

// The Undo and Redo items take the host's names for the next changes; without a host both names
// are empty.
void TransformationEditWindow::Event_EnableMenuItems(MenuBar1& bar) {
    const EditorHost* host = Host();
    bar.ShowUndoRedo(host != nullptr ? host->ChangeName(false) : std::string(),
                     host != nullptr ? host->ChangeName(true) : std::string());
}

void TransformationEditWindow::PushButton2_Action() {
    close();
}

void TransformationEditWindow::keyPressEvent(QKeyEvent* event) {
    // Keys HandleDialogKey does not take, with Apply and Close as the dialog's buttons, go to
    // QWidget's own handling.
    if (!HandleDialogKey(this, event, PushButton1, PushButton2)) QWidget::keyPressEvent(event);
}
