#include "windows/load_data_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <string>

#include "commands/menu_bar.h"
#include "platform/modal_services.h"
#include "text/number_text.h"
#include "windows/dialog_keys.h"
#include "windows/editor_host.h"
#include "windows/editor_titles.h"
#include "windows/import_loads_window.h"
#include "windows/load_table_model.h"
#include "windows/tool_tips.h"

namespace {

// The list control: a table whose pending cell edit can be taken over before
// OK reads the rows, so text still being typed is not lost.
class LoadListView : public QTableView {
  public:
    using QTableView::QTableView;

    void CommitPendingEdit() {
        if (state() != EditingState) return;
        // The window's focus child, also while another window is active.
        QWidget* editor = window()->focusWidget();
        if (editor == nullptr || !viewport()->isAncestorOf(editor)) return;
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
};

QString NumberText(double v) {
    return QString::fromStdString(vantorel::GeneralNumberText(v));
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption, int left) {
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(left, 360, 80, 20);
    return b;
}

}  // namespace

LoadDataWindow::LoadDataWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("LoadDataWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setWindowTitle(QStringLiteral("Load Impedances"));

    // The controls keep their places in a 600 x 400 content area; the menu
    // bar, where the platform puts it inside the window, goes above it.
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("LoadDataWindowContent"));
    content->setFixedSize(600, 400);

    model_ = new LoadTableModel(this);
    auto* list = new LoadListView(content);
    Listbox1 = list;
    Listbox1->setObjectName(QStringLiteral("Listbox1"));
    Listbox1->setGeometry(20, 14, 560, 334);
    Listbox1->setModel(model_);
    Listbox1->setSelectionMode(QAbstractItemView::SingleSelection);
    Listbox1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // No editing on a click of the selected row: that click selects the row
    // for Edit > Delete, which would otherwise clear a cell instead (and OK
    // would read the empty cell as 0).
    Listbox1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed);
    Listbox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Listbox1->setSortingEnabled(false);
    Listbox1->setDragEnabled(false);
    Listbox1->verticalHeader()->hide();
    // Fixed row heights keep tens of thousands of rows cheap to lay out.
    Listbox1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView* header = Listbox1->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Stretch);  // equal widths, not resizable
    header->setSectionsClickable(false);                 // a heading click never reorders
    header->setSectionsMovable(false);

    PushButton1 = MakeButton(content, "PushButton1", "OK", 448);
    PushButton1->setDefault(true);
    PushButton2 = MakeButton(content, "PushButton2", "Cancel", 194);
    PushButton3 = MakeButton(content, "PushButton3", "Add Entry", 321);
    PushButton4 = MakeButton(content, "PushButton4", "Import", 55);

    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    connect(PushButton2, &QPushButton::clicked, this, [this] { PushButton2_Action(); });
    connect(PushButton3, &QPushButton::clicked, this, [this] { PushButton3_Action(); });
    connect(PushButton4, &QPushButton::clicked, this, [this] { PushButton4_Action(); });

    AddMenuHandler(QStringLiteral("EditClear"), [this] { return EditClear_Action(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(content);
    layout->setSizeConstraint(QLayout::SetFixedSize);  // not resizable
}

void LoadDataWindow::AddMenuBar(const CommandRouter& router) {
    if (menuBar_ != nullptr) return;
    // Built after the list and the handler, since building computes enabling.
    menuBar_ = new MenuBar1(this, router);
    static_cast<QVBoxLayout*>(layout())->setMenuBar(menuBar_);
    // Enabling follows the selection, so the menu and its shortcut agree.
    connect(Listbox1->selectionModel(), &QItemSelectionModel::selectionChanged, menuBar_,
            &MenuBar1::UpdateEnabling);
    connect(model_, &QAbstractItemModel::modelReset, menuBar_, &MenuBar1::UpdateEnabling);
    connect(model_, &QAbstractItemModel::rowsRemoved, menuBar_, &MenuBar1::UpdateEnabling);
    tool_tips::Apply(*this);
    InstallKeyboardAccess();
}

LoadDataWindow::~LoadDataWindow() = default;

void LoadDataWindow::init(EditorHost* owner, const std::vector<double>& freqs,
                          const std::vector<double>& resistances,
                          const std::vector<double>& reactances) {
    host_ = owner;
    hostLifetime_ = owner != nullptr ? owner->HostLifetime() : nullptr;
    if (owner != nullptr) {
        owner->TrackEditor(this);
        AddMenuBar(owner->Commands());
    }
    editor_titles::Follow(*this, qobject_cast<QWidget*>(hostLifetime_.data()),
                          [] { return QStringLiteral("Load Impedances"); });
    PopulateWindow(freqs, resistances, reactances);
    show();
    raise();
    activateWindow();
}

void LoadDataWindow::PopulateWindow(const std::vector<double>& freqs,
                                    const std::vector<double>& resistances,
                                    const std::vector<double>& reactances) {
    auto at = [](const std::vector<double>& list, size_t i) {
        return i < list.size() ? list[i] : 0.0;
    };
    std::vector<LoadTableModel::Row> rows;
    rows.reserve(freqs.size());
    for (size_t i = 0; i < freqs.size(); ++i)
        rows.push_back(
            {NumberText(freqs[i]), NumberText(at(resistances, i)), NumberText(at(reactances, i))});
    model_->SetRows(std::move(rows));
}

void LoadDataWindow::PushButton1_Action() {
    static_cast<LoadListView*>(Listbox1)->CommitPendingEdit();
    const auto& rows = model_->Rows();
    // Rows whose results would not fit in memory are refused before
    // anything is built for them; the editor stays open with its rows.
    if (const std::string problem = LoadsBudgetProblem(rows.size()); !problem.empty()) {
        vantorel::ModalServices::Instance().ShowMessage(
            this,
            QStringLiteral("These loads cannot be used: %1.").arg(QString::fromStdString(problem)));
        return;
    }
    std::vector<double> f(rows.size()), r(rows.size()), x(rows.size());
    std::string text;
    auto read = [&text](const QString& cell) {
        text = cell.toStdString();
        return vantorel::LenientRead(text);
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        f[i] = read(rows[i][0]);
        r[i] = read(rows[i][1]);
        x[i] = read(rows[i][2]);
    }
    if (EditorHost* host = Host()) host->UpdatePoints(f, r, x);
    close();
}

void LoadDataWindow::PushButton2_Action() {
    close();
}

void LoadDataWindow::PushButton3_Action() {
    model_->AppendRow({QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")});
}

void LoadDataWindow::PushButton4_Action() {
    ImportLoadsWindow* import = ImportLoadsWindow::Instance();
    import->show();
    import->raise();
    import->activateWindow();
    // The import window serves the editor that asked last; it hands the rows
    // over through its signal, which init has just freed of other editors.
    EditorHost* host = Host();
    import->init(this, host != nullptr ? qobject_cast<QWidget*>(host->HostLifetime()) : nullptr);
    connect(import, &ImportLoadsWindow::LoadsRead, this, &LoadDataWindow::PopulateWindow);
    import->rowsProblem = [this](size_t rows) { return LoadsBudgetProblem(rows);
};
}

bool LoadDataWindow::Listbox1_SortColumn(int) const {
    return true;
}

bool LoadDataWindow::EditClear_Action() {
    const int row = SelectedRow();
    if (row >= 0) model_->RemoveRowAt(row);
    return true;
}

void LoadDataWindow::Event_EnableMenuItems(MenuBar1& bar) {
    if (SelectedRow() >= 0) return;
    if (QAction* item = bar.Item(QStringLiteral("EditClear"))) item->setEnabled(false);
}

std::string LoadDataWindow::LoadsBudgetProblem(size_t rows) const {
    const EditorHost* host = Host();
    return host != nullptr ? host->LoadsBudgetProblem(rows) : std::string();
}

int LoadDataWindow::SelectedRow() const {
    const QModelIndexList rows = Listbox1->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void LoadDataWindow::keyPressEvent(QKeyEvent* event) {
    if (!HandleDialogKey(this, event, PushButton1, PushButton2)) QWidget::keyPressEvent(event);
}

void LoadDataWindow::closeEvent(QCloseEvent* event) {
    // The import window must never write into an editor that is gone.
    ImportLoadsWindow::CloseIfServing(this);
    QWidget::closeEvent(event);
}
