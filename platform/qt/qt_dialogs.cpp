#include "platform/qt/qt_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTabBar>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "platform/api/windows.h"
#include "platform/qt/module_state.h"
#include "platform/qt/qt_graphics.h"
#include "platform/qt/qt_platform.h"
#include "textio/latin1.h"

namespace platform::qt {
namespace {

// A dialog's text (a title, a label, a value: Latin-1 as read or typed) as
// the widgets show it, its C1 control bytes as U+FFFD (textio::plainText),
// and typed text as the program's text: characters beyond Latin-1 are
// marked (textio::utf8ToText), for the dialog to refuse rather than keep as
// "?". A field the user leaves alone keeps its bytes.
QString fromLatin1(const std::string& s) { return QString::fromStdString(textio::textToUtf8(textio::plainText(s))); }
// What a script types, given as typed text reaches the program
// (textio::utf8ToText), as the user would have typed it.
QString typedText(const std::string& s) { return QString::fromStdString(textio::textToUtf8(s)); }
std::string toLatin1(const QString& s) { return textio::utf8ToText(s.toStdString()); }

// The dialog font and the size of one dialog unit.
struct Units {
    QFont font;
    double baseX = 6, baseY = 13;
    int x(int dlu) const { return int(std::lround(dlu * baseX / 4.0)); }
    int y(int dlu) const { return int(std::lround(dlu * baseY / 8.0)); }
};

// The least font a dialog is made smaller to, in points, and the steps it
// is made smaller by.
constexpr double kLeastFontPoints = 6.0;
constexpr double kFontStep = 0.25;

// The units of the layout's font, made `pointsOff` points smaller (a dialog
// too wide for the screen).
Units unitsFor(const DialogLayout& l, double pointsOff = 0.0) {
    Units u;
    QString family = familyForFace(l.fontFace);
    if (family.isEmpty()) family = familyForFace("Arial");
    u.font = QFont(family);
    if (pointsOff > 0.0)
        u.font.setPointSizeF(std::max(kLeastFontPoints, l.fontSize - pointsOff));
    else
        u.font.setPointSize(std::max(5, l.fontSize));
    QFontMetrics m(u.font);
    // The average width of the Latin letters, as dialog units take it.
    u.baseX = m.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 52.0;
    u.baseY = m.height();
    // A smaller font's rows keep room for its wrapped lines.
    if (pointsOff > 0.0) u.baseY = std::max(u.baseY, std::ceil(QFontMetricsF(u.font).lineSpacing()));
    return u;
}

// The dialog units from a control's top down to the nearest control laid
// out under it (across some of its width), if any.
std::optional<int> roomBelow(const DialogLayout& l, const ControlLayout& c) {
    std::optional<int> room;
    for (const ControlLayout& o : l.controls) {
        if (&o == &c || o.kind == ControlKind::GroupBox || o.y <= c.y) continue;
        if (o.x >= c.x + c.width || c.x >= o.x + o.width) continue;
        room = std::min(room.value_or(o.y - c.y), o.y - c.y);
    }
    return room;
}

// The width of a vertical scroll bar.
int scrollBarWidth() { return QScrollBar(Qt::Vertical).sizeHint().width(); }

// How many points the layout's font is made smaller so that the dialog
// fits across the room, with a scroll bar beside what scrolls where it is
// taller than the room: none where it fits at its own font, and down to
// kLeastFontPoints at most. Texts keep their proportions to the controls,
// since dialog units follow the font.
double pointsOffToFit(const DialogLayout& l, const QSize& room) {
    double off = 0.0;
    for (; l.fontSize - off > kLeastFontPoints; off += kFontStep) {
        const Units u = unitsFor(l, off);
        const int across = u.x(l.width) + (u.y(l.height) > room.height() ? scrollBarWidth() : 0);
        if (across <= room.width()) break;
    }
    return off;
}

// A tab control: tabs on top, the page area below them. The area scrolls
// a page larger than itself (a dialog squeezed into the screen's room).
class TabBox : public QWidget {
public:
    explicit TabBox(QWidget* parent) : QWidget(parent) {
        bar = new QTabBar(this);
        bar->setDrawBase(false);
        bar->setExpanding(false);
        pane = new QFrame(this);
        pane->setFrameShape(QFrame::StyledPanel);
        scroll = new QScrollArea(pane);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(false);
        scroll->viewport()->setAutoFillBackground(false);
        area = new QWidget;
        area->setAutoFillBackground(false);
        scroll->setWidget(area);
    }
    void resizeEvent(QResizeEvent*) override { fitArea(); }
    // The tabs, the pane and its scroll area at the box's size (which a
    // box not shown yet has before its resize event).
    void placeParts() {
        int h = bar->sizeHint().height();
        bar->setGeometry(0, 0, width(), h);
        pane->setGeometry(0, h - 1, width(), height() - h + 1);
        scroll->setGeometry(2, 2, pane->width() - 4, pane->height() - 4);
    }
    // The area as large as the controls of its pages reach, and at least
    // as the view (less the scroll bar that a larger page brings). A page
    // that scrolls down and would then no longer fit across asks the
    // dialog to be the wider by what its scroll bar takes (widen returns
    // the pixels granted).
    void fitArea() {
        placeParts();
        QSize reach(0, 0);
        for (const QWidget* page : area->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (page->isHidden()) continue;
            const QRect used = page->childrenRect().translated(page->pos());
            reach = reach.expandedTo(QSize(used.right() + 1, used.bottom() + 1));
        }
        QSize view = scroll->size();
        if (reach.height() > view.height()) {
            const int bar = scroll->verticalScrollBar()->sizeHint().width();
            const int lacking = reach.width() - (view.width() - bar);
            if (lacking > 0 && widen) view.rwidth() += widen(lacking);
            view.rwidth() -= bar;
        }
        if (reach.width() > view.width()) view.rheight() -= scroll->horizontalScrollBar()->sizeHint().height();
        area->resize(reach.expandedTo(view));
    }
    std::function<int(int)> widen;
    QTabBar* bar;
    QFrame* pane;
    QScrollArea* scroll;
    QWidget* area;
};

// The keys of DialogKey: the arrows, pages and Enter without a modifier,
// Home and End with Ctrl.
std::optional<DialogKey> dialogKeyOf(const QKeyEvent& e) {
    const Qt::KeyboardModifiers mods = e.modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::NoModifier) {
        switch (e.key()) {
            case Qt::Key_Up: return DialogKey::Up;
            case Qt::Key_Down: return DialogKey::Down;
            case Qt::Key_PageUp: return DialogKey::PageUp;
            case Qt::Key_PageDown: return DialogKey::PageDown;
            case Qt::Key_Return:
            case Qt::Key_Enter: return DialogKey::Enter;
            default: return std::nullopt;
        }
    }
    if (mods == Qt::ControlModifier) {
        if (e.key() == Qt::Key_Home) return DialogKey::First;
        if (e.key() == Qt::Key_End) return DialogKey::Last;
    }
    return std::nullopt;
}

// Hands the keys of DialogKey pressed in an edit to its key routine; a key
// the routine does not take goes on to the edit.
class EditKeys : public QObject {
public:
    EditKeys(DialogRecord& record, int id, QObject* parent) : QObject(parent), record_(record), id_(id) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const std::optional<DialogKey> k = dialogKeyOf(*key);
        const ControlState* c = record_.control(id_);
        if (!k || !c || !c->keyRoutine) return false;
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();  // the edit's, not a shortcut's
            return true;
        }
        return record_.userKey(id_, *k);
    }

private:
    DialogRecord& record_;
    int id_;
};

// A list (drop-down) takes the mouse wheel only while it has the keyboard
// focus, that is once the user clicked it or moved to it; otherwise the
// wheel goes on to the page under it, which scrolls. A wheel turned to
// scroll a page never changes a setting on the way.
class DialogList : public QComboBox {
public:
    explicit DialogList(QWidget* parent) : QComboBox(parent) { setFocusPolicy(Qt::StrongFocus); }

protected:
    void wheelEvent(QWheelEvent* e) override {
        if (hasFocus())
            QComboBox::wheelEvent(e);
        else
            e->ignore();
    }
};

class DialogWindowQt;

// The widgets of one record (a dialog or a page) inside a parent widget.
class ControlsPanel : public DialogView {
public:
    // pointsOff: how much smaller than its layout's the font is (the
    // dialog's, which its pages share).
    ControlsPanel(DialogRecord& record, QWidget* host, DialogWindowQt* dialog, double pointsOff);
    ~ControlsPanel() override;

    void controlChanged(int id) override;
    void setFocusTo(int id) override;
    void close(int result) override;
    void showPage(DialogRecord& page, int parentControl, int show) override;
    void pageDestroyed(DialogRecord& page) override;

    // Gives up (dx, dy) pixels of the dialog's size: the tab control is the
    // smaller by them, the controls beyond it move closer.
    void squeezeTabs(int dx, int dy);

    // The dialog's tab control, if it has one.
    TabBox* tabBox() const {
        for (const auto& [id, w] : widgets_)
            if (auto* t = dynamic_cast<TabBox*>(w)) return t;
        return nullptr;
    }
    // Moves the keyboard to the next (step 1) or previous (step -1) enabled
    // radio button of the group of radio button id, round its ends, and
    // checks it as a click does.
    void moveInRadioGroup(int id, int step);

    QWidget* widgetOf(int id) const {
        auto it = widgets_.find(id);
        return it == widgets_.end() ? nullptr : it->second;
    }
    ControlsPanel* pagePanel(DialogRecord* page) const {
        auto it = pages_.find(page);
        return it == pages_.end() ? nullptr : it->second.get();
    }
    const std::map<DialogRecord*, std::unique_ptr<ControlsPanel>>& pages() const { return pages_; }
    DialogRecord& record() { return record_; }
    QWidget* host() const { return host_; }

private:
    void build();
    void refresh(int id);
    // A group of radio buttons is one Tab stop: its checked button, or its
    // first enabled one when none is checked; the arrows move within it.
    void updateRadioTabStops();
    DialogRecord& record_;
    QPointer<QWidget> host_;
    DialogWindowQt* dialog_;
    double pointsOff_;
    Units units_;
    std::map<int, QWidget*> widgets_;
    std::map<DialogRecord*, std::unique_ptr<ControlsPanel>> pages_;
    bool updating_ = false;
};

// The arrows in a radio button: the next (Down, Right) or previous (Up,
// Left) button of its group.
class RadioKeys : public QObject {
public:
    RadioKeys(ControlsPanel& panel, int id, QObject* parent) : QObject(parent), panel_(panel), id_(id) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        switch (key->key()) {
            case Qt::Key_Down:
            case Qt::Key_Right: panel_.moveInRadioGroup(id_, 1); return true;
            case Qt::Key_Up:
            case Qt::Key_Left: panel_.moveInRadioGroup(id_, -1); return true;
            default: return false;
        }
    }

private:
    ControlsPanel& panel_;
    int id_;
};

class DialogWindowQt : public QDialog {
public:
    explicit DialogWindowQt(DialogRecord& record) : QDialog(QApplication::activeWindow()), record_(record) {
        const DialogLayout& l = *record.layout();
        setWindowTitle(fromLatin1(l.caption));
        setWindowFlag(Qt::WindowContextHelpButtonHint, false);
        setModal(true);
        const QSize room = dialogRoom().size();
        const double pointsOff = pointsOffToFit(l, room);
        const Units u = unitsFor(l, pointsOff);
        const QSize natural(u.x(l.width), u.y(l.height));
        QSize shown = natural.boundedTo(room);
        const bool tabbed = std::any_of(l.controls.begin(), l.controls.end(),
                                        [](const ControlLayout& c) { return c.kind == ControlKind::TabControl; });
        if (shown != natural && !tabbed) {
            shown = scrollBody(l, u, natural, room, pointsOff);
        } else {
            panel = std::make_unique<ControlsPanel>(record, this, this, pointsOff);
            if (shown != natural)
                panel->squeezeTabs(natural.width() - shown.width(), natural.height() - shown.height());
        }
        if (tabbed) {
            addTabKeys();
            if (TabBox* tabs = panel->tabBox()) tabs->widen = [this](int dx) { return widenBy(dx); };
        }
        place(shown);
    }
    ~DialogWindowQt() override { panel.reset(); }
    void reject() override {
        // Esc and the close box: Cancel.
        if (!closing_) record_.userCancel();
    }
    void finish(int result) {
        closing_ = true;
        done(result);
    }
    std::unique_ptr<ControlsPanel> panel;

private:
    // Fixed at this size, centred in the screen's room, so that no part of
    // it, its title bar included, lies beyond the screen or under a panel.
    void place(const QSize& size) {
        setFixedSize(size);
        QRect placed(QPoint(0, 0), size);
        placed.moveCenter(dialogRoom().center());
        setGeometry(placed);
    }
    // A dialog without tabs too large for the room: what stands above OK
    // and Cancel scrolls, with its scroll bar beside it, and OK and Cancel
    // (and whatever stands beside or below them) stay in view below it.
    // Without either button the whole dialog scrolls. Returns the dialog's
    // size.
    QSize scrollBody(const DialogLayout& l, const Units& u, const QSize& natural, const QSize& room, double pointsOff) {
        int cut = natural.height();
        for (const ControlLayout& c : l.controls)
            if (c.id == DLG_IDOK || c.id == DLG_IDCANCEL) cut = std::min(cut, u.y(std::max(0, c.y - 4)));
        const int strip = natural.height() - cut;
        auto* scroll = new QScrollArea(this);
        scroll->setFrameShape(QFrame::NoFrame);
        auto* body = new QWidget;
        body->setObjectName("body");
        body->resize(natural.width(), natural.height());
        scroll->setWidget(body);
        panel = std::make_unique<ControlsPanel>(record_, body, this, pointsOff);
        const int height = std::min(room.height(), natural.height());
        const int view = height - strip;
        const bool down = cut > view;
        const int width =
            std::min(room.width(), natural.width() + (down ? scroll->verticalScrollBar()->sizeHint().width() : 0));
        for (QWidget* w : body->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (w->geometry().top() < cut) continue;
            const QPoint at = w->pos();
            w->setParent(this);
            w->move(at.x(), at.y() - cut + view);
            w->show();
        }
        body->resize(natural.width(), cut);
        scroll->setGeometry(0, 0, width, view);
        return {width, height};
    }
    // Makes the dialog wider by up to dx pixels, as far as the room goes,
    // giving them to the tab control; returns the pixels taken.
    int widenBy(int dx) {
        dx = std::min(dx, dialogRoom().width() - width());
        if (dx <= 0 || !panel) return 0;
        panel->squeezeTabs(-dx, 0);
        place(QSize(width() + dx, height()));
        return dx;
    }
    // Ctrl+Tab and Ctrl+Page Down show the next tab, Ctrl+Shift+Tab and
    // Ctrl+Page Up the previous one, round the ends, as a click on the tab
    // does.
    void addTabKeys() {
        auto step = [this](int d) {
            TabBox* tabs = panel ? panel->tabBox() : nullptr;
            if (!tabs || tabs->bar->count() < 2 || !tabs->isEnabled()) return;
            const int n = tabs->bar->count();
            tabs->bar->setCurrentIndex((tabs->bar->currentIndex() + d + n) % n);
        };
        for (const QKeySequence& k : {QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)})
            QObject::connect(new QShortcut(k, this), &QShortcut::activated, this, [step] { step(1); });
        for (const QKeySequence& k :
             {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
              QKeySequence(Qt::CTRL | Qt::Key_PageUp)})
            QObject::connect(new QShortcut(k, this), &QShortcut::activated, this, [step] { step(-1); });
    }
    DialogRecord& record_;
    bool closing_ = false;
};

ControlsPanel::ControlsPanel(DialogRecord& record, QWidget* host, DialogWindowQt* dialog, double pointsOff)
    : record_(record),
      host_(host),
      dialog_(dialog),
      pointsOff_(pointsOff),
      units_(unitsFor(*record.layout(), pointsOff)) {
    host->setFont(units_.font);
    build();
    record_.attachView(this);
}

ControlsPanel::~ControlsPanel() {
    pages_.clear();
    if (record_.view() == this) record_.attachView(nullptr);
}

void ControlsPanel::build() {
    const DialogLayout& l = *record_.layout();
    // Group boxes first, so that the controls they frame lie above them.
    std::vector<const ControlLayout*> order;
    for (const auto& c : l.controls)
        if (c.kind == ControlKind::GroupBox) order.push_back(&c);
    for (const auto& c : l.controls)
        if (c.kind != ControlKind::GroupBox) order.push_back(&c);
    for (const ControlLayout* cl : order) {
        QWidget* w = nullptr;
        int id = cl->id;
        // From the edges in dialog units, so that controls laid out side by
        // side or one under the other meet without overlapping.
        QRect geo(units_.x(cl->x), units_.y(cl->y), std::max(1, units_.x(cl->x + cl->width) - units_.x(cl->x)),
                  std::max(1, units_.y(cl->y + cl->height) - units_.y(cl->y)));
        switch (cl->kind) {
            case ControlKind::PushButton:
            case ControlKind::DefaultButton: {
                auto* b = new QPushButton(fromLatin1(cl->text), host_);
                if (cl->kind == ControlKind::DefaultButton) b->setDefault(true);
                b->setAutoDefault(cl->kind == ControlKind::DefaultButton);
                QObject::connect(b, &QPushButton::clicked, b, [this, id] {
                    if (!updating_) record_.userPress(id);
                });
                // On a smaller font a button keeps the width its text and
                // frame ask for, about its place.
                if (pointsOff_ > 0.0 && b->sizeHint().width() > geo.width()) {
                    const int grow = b->sizeHint().width() - geo.width();
                    geo.adjust(-grow / 2, 0, grow - grow / 2, 0);
                }
                w = b;
                break;
            }
            case ControlKind::Edit:
                if (cl->multiLine) {
                    auto* e = new QPlainTextEdit(host_);
                    QObject::connect(e, &QPlainTextEdit::textChanged, e, [this, id, e] {
                        if (!updating_) record_.userSetText(id, toLatin1(e->toPlainText()));
                    });
                    e->setReadOnly(cl->readOnly);
                    w = e;
                } else {
                    auto* e = new QLineEdit(host_);
                    QObject::connect(e, &QLineEdit::textChanged, e, [this, id](const QString& t) {
                        if (!updating_) record_.userSetText(id, toLatin1(t));
                    });
                    e->installEventFilter(new EditKeys(record_, id, e));
                    e->setReadOnly(cl->readOnly);
                    w = e;
                }
                break;
            case ControlKind::CheckBox: {
                auto* b = new QCheckBox(fromLatin1(cl->text), host_);
                QObject::connect(b, &QCheckBox::clicked, b, [this, id](bool on) {
                    if (!updating_) record_.userSetChecked(id, on);
                });
                w = b;
                break;
            }
            case ControlKind::RadioButton: {
                auto* b = new QRadioButton(fromLatin1(cl->text), host_);
                b->setAutoExclusive(false);  // the record keeps the groups
                b->installEventFilter(new RadioKeys(*this, id, b));
                QObject::connect(b, &QRadioButton::clicked, b, [this, id] {
                    if (updating_) return;
                    record_.userSetChecked(id, true);
                    refresh(id);  // a click on a checked radio button leaves it checked
                });
                w = b;
                break;
            }
            case ControlKind::ComboList:
            case ControlKind::ComboEdit: {
                auto* c = new DialogList(host_);
                c->setEditable(cl->kind == ControlKind::ComboEdit);
                c->setMaxVisibleItems(std::max(5, cl->height / 10));
                QObject::connect(c, &QComboBox::currentIndexChanged, c, [this, id](int index) {
                    if (!updating_ && index >= 0) record_.userSelect(id, index + 1);
                });
                if (c->isEditable())
                    QObject::connect(c, &QComboBox::editTextChanged, c, [this, id](const QString& t) {
                        if (!updating_) record_.userSetText(id, toLatin1(t));
                    });
                // As tall as Qt makes a list, but clear of the control laid
                // out under it.
                geo.setHeight(c->sizeHint().height());
                if (const std::optional<int> below = roomBelow(l, *cl))
                    geo.setHeight(std::min(geo.height(), units_.y(cl->y + *below) - geo.top()));
                w = c;
                break;
            }
            case ControlKind::ListBox: {
                auto* list = new QListWidget(host_);
                QObject::connect(list, &QListWidget::currentRowChanged, list, [this, id](int row) {
                    if (!updating_ && row >= 0) record_.userSelect(id, row + 1);
                });
                w = list;
                break;
            }
            case ControlKind::TabControl: {
                auto* t = new TabBox(host_);
                QObject::connect(t->bar, &QTabBar::currentChanged, t->bar, [this, id](int index) {
                    if (!updating_ && index >= 0) record_.userSelect(id, index + 1);
                });
                w = t;
                break;
            }
            case ControlKind::HScrollBar:
            case ControlKind::VScrollBar: {
                auto* s = new QScrollBar(cl->kind == ControlKind::HScrollBar ? Qt::Horizontal : Qt::Vertical, host_);
                QObject::connect(s, &QScrollBar::valueChanged, s, [this, id](int v) {
                    if (!updating_) record_.userScroll(id, v);
                });
                w = s;
                break;
            }
            case ControlKind::StaticText: {
                // Labels may be filled with names and values from files
                // while the program runs: plain text, never markup.
                auto* label = new QLabel(host_);
                label->setTextFormat(Qt::PlainText);
                label->setText(fromLatin1(cl->text));
                label->setWordWrap(cl->height > 12);
                label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
                w = label;
                break;
            }
            case ControlKind::GroupBox: {
                // The classic group box: the title's top is the box's top and
                // the frame's top line runs through the title's middle, so that
                // controls laid out for it stand clear of the frame.
                auto* g = new QGroupBox(fromLatin1(cl->text), host_);
                const int half = QFontMetrics(units_.font).height() / 2;
                g->setStyleSheet(
                    QStringLiteral("QGroupBox { margin-top: %1px; border: 1px solid palette(mid); "
                                   "border-radius: 2px; }"
                                   "QGroupBox::title { subcontrol-origin: margin; left: 6px; padding: 0 2px; }")
                        .arg(half));
                w = g;
                break;
            }
        }
        w->setGeometry(geo);
        w->setEnabled(!cl->disabled);
        w->show();
        if (id > 0) {
            widgets_[id] = w;
            w->setObjectName(QString::number(id));
        }
    }
    for (int id : record_.controlIds()) refresh(id);
    updateRadioTabStops();
}

void ControlsPanel::updateRadioTabStops() {
    const DialogLayout& l = *record_.layout();
    std::vector<int> done;
    for (const ControlLayout& c : l.controls) {
        if (c.kind != ControlKind::RadioButton || c.id <= 0) continue;
        if (std::find(done.begin(), done.end(), c.id) != done.end()) continue;
        const std::vector<int> group = radioGroupOf(l, c.id);
        done.insert(done.end(), group.begin(), group.end());
        int stop = 0;
        for (int id : group) {
            const ControlState* s = record_.control(id);
            if (!s || !s->enabled) continue;
            if (stop == 0) stop = id;
            if (s->checked) {
                stop = id;
                break;
            }
        }
        for (int id : group)
            if (QWidget* w = widgetOf(id)) w->setFocusPolicy(id == stop ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

void ControlsPanel::moveInRadioGroup(int id, int step) {
    const std::vector<int> group = radioGroupOf(*record_.layout(), id);
    const auto at = std::find(group.begin(), group.end(), id);
    if (at == group.end()) return;
    const int n = int(group.size()), i = int(at - group.begin());
    for (int k = 1; k < n; ++k) {
        const int next = group[std::size_t(((i + k * step) % n + n) % n)];
        auto* b = qobject_cast<QAbstractButton*>(widgetOf(next));
        if (!b || !b->isEnabled() || b->isHidden()) continue;
        b->setFocus(Qt::TabFocusReason);
        b->click();
        return;
    }
}

void ControlsPanel::squeezeTabs(int dx, int dy) {
    TabBox* tabs = nullptr;
    for (const auto& [id, w] : widgets_)
        if (auto* t = dynamic_cast<TabBox*>(w)) tabs = t;
    if (!tabs) return;
    const QRect r = tabs->geometry();
    for (QWidget* w : host_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (w == tabs) continue;
        QRect g = w->geometry();
        if (g.top() > r.bottom()) g.translate(0, -dy);
        if (g.left() > r.right()) g.translate(-dx, 0);
        w->setGeometry(g);
    }
    tabs->resize(r.width() - dx, r.height() - dy);
}

void ControlsPanel::refresh(int id) {
    QWidget* w = widgetOf(id);
    ControlState* c = record_.control(id);
    if (!w || !c) return;
    bool was = std::exchange(updating_, true);
    w->setEnabled(c->enabled);
    QString text = fromLatin1(c->text);
    auto selectionIndex = [&] {
        return c->selection >= 1 && c->selection <= int(c->items.size()) ? c->selection - 1 : -1;
    };
    switch (c->layout.kind) {
        case ControlKind::PushButton:
        case ControlKind::DefaultButton: static_cast<QPushButton*>(w)->setText(text); break;
        case ControlKind::Edit:
            // What the user typed there stays as typed.
            if (auto* e = qobject_cast<QLineEdit*>(w)) {
                if (e->text() != text && toLatin1(e->text()) != c->text) e->setText(text);
            } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
                if (p->toPlainText() != text && toLatin1(p->toPlainText()) != c->text) p->setPlainText(text);
            }
            break;
        case ControlKind::CheckBox:
        case ControlKind::RadioButton:
            static_cast<QAbstractButton*>(w)->setText(text);
            static_cast<QAbstractButton*>(w)->setChecked(c->checked);
            break;
        case ControlKind::ComboList:
        case ControlKind::ComboEdit: {
            auto* combo = static_cast<QComboBox*>(w);
            QStringList items;
            for (const auto& i : c->items) items << fromLatin1(i);
            QStringList current;
            for (int i = 0; i < combo->count(); ++i) current << combo->itemText(i);
            if (current != items) {
                combo->clear();
                combo->addItems(items);
            }
            combo->setCurrentIndex(selectionIndex());
            if (combo->isEditable() && combo->currentText() != text && toLatin1(combo->currentText()) != c->text)
                combo->setEditText(text);
            break;
        }
        case ControlKind::ListBox: {
            auto* list = static_cast<QListWidget*>(w);
            QStringList items;
            for (const auto& i : c->items) items << fromLatin1(i);
            if (list->count() != items.size()) {
                list->clear();
                list->addItems(items);
            } else {
                for (int i = 0; i < list->count(); ++i) list->item(i)->setText(items[i]);
            }
            list->setCurrentRow(selectionIndex());
            break;
        }
        case ControlKind::TabControl: {
            auto* bar = static_cast<TabBox*>(w)->bar;
            while (bar->count() > int(c->items.size())) bar->removeTab(bar->count() - 1);
            while (bar->count() < int(c->items.size())) bar->addTab(QString());
            for (int i = 0; i < bar->count(); ++i) bar->setTabText(i, fromLatin1(c->items[std::size_t(i)]));
            if (selectionIndex() >= 0) bar->setCurrentIndex(selectionIndex());
            break;
        }
        case ControlKind::HScrollBar:
        case ControlKind::VScrollBar: {
            auto* s = static_cast<QScrollBar*>(w);
            s->setRange(c->rangeMin, std::max(c->rangeMin, c->rangeMax - std::max(0, c->bigStep - 1)));
            s->setPageStep(std::max(1, c->bigStep));
            s->setSingleStep(std::max(1, c->smallStep));
            s->setValue(c->position);
            break;
        }
        case ControlKind::StaticText: static_cast<QLabel*>(w)->setText(text); break;
        case ControlKind::GroupBox: static_cast<QGroupBox*>(w)->setTitle(text); break;
    }
    updating_ = was;
}

void ControlsPanel::controlChanged(int id) {
    refresh(id);
    if (record_.control(id) && record_.control(id)->layout.kind == ControlKind::RadioButton) {
        for (int other : record_.controlIds()) refresh(other);
        updateRadioTabStops();
    }
}

void ControlsPanel::setFocusTo(int id) {
    if (QWidget* w = widgetOf(id)) {
        if (auto* t = dynamic_cast<TabBox*>(w)) {
            t->bar->setFocus();
        } else {
            w->setFocus();
            // An edit given the focus by the program is there to be typed
            // over (a refused value); in a page that scrolls, it is brought
            // into view.
            if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
            for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
                if (auto* scroll = qobject_cast<QScrollArea*>(p)) {
                    scroll->ensureWidgetVisible(w);
                    break;
                }
        }
    } else if (host_) {
        host_->setFocus();
    }
}

void ControlsPanel::close(int result) {
    if (dialog_ && dialog_->panel.get() == this) dialog_->finish(result);
}

void ControlsPanel::showPage(DialogRecord& page, int parentControl, int show) {
    auto it = pages_.find(&page);
    if (it == pages_.end()) {
        QWidget* parent = widgetOf(parentControl);
        if (auto* t = dynamic_cast<TabBox*>(parent)) parent = t->area;
        if (!parent) return;
        auto* host = new QWidget(parent);
        host->setObjectName(QString("page%1").arg(page.dialogId()));
        Units u = unitsFor(*page.layout(), pointsOff_);
        host->setGeometry(0, 0, u.x(page.layout()->width), u.y(page.layout()->height));
        it = pages_.emplace(&page, std::make_unique<ControlsPanel>(page, host, nullptr, pointsOff_)).first;
    }
    if (QWidget* h = it->second->host()) h->setVisible(show != DLG_HIDE);
    if (auto* t = dynamic_cast<TabBox*>(widgetOf(parentControl))) t->fitArea();
}

void ControlsPanel::pageDestroyed(DialogRecord& page) {
    auto it = pages_.find(&page);
    if (it == pages_.end()) return;
    QPointer<QWidget> host = it->second->host();
    pages_.erase(it);
    delete host.data();
}

std::map<DialogRecord*, QDialog*>& openDialogs() { return detail::moduleState().openDialogs; }

// The widget of a control in the dialog or in one of its pages.
QWidget* findControl(ControlsPanel& panel, const DialogAction& a) {
    if (QWidget* w = panel.widgetOf(a.control)) return w;
    for (const auto& [page, p] : panel.pages()) {
        if (a.page && page->dialogId() != a.page) continue;
        if (!a.page && (!p->host() || !p->host()->isVisible())) continue;
        if (QWidget* w = p->widgetOf(a.control)) return w;
    }
    return nullptr;
}

// The widget of the control that has the keyboard focus in the dialog's
// model: the one a key was last pressed in, or that the program focused.
QWidget* focusedControl(DialogWindowQt& window, DialogRecord& dlg) {
    const DialogWindow focus = dlg.focus();
    if (!focus.record) return nullptr;
    if (focus.record == &dlg) return window.panel->widgetOf(focus.control);
    const ControlsPanel* page = window.panel->pagePanel(focus.record);
    return page ? page->widgetOf(focus.control) : nullptr;
}

// Acts on a widget as the user would.
void actThroughWidgets(DialogWindowQt& window, DialogRecord& dlg, const DialogAction& a) {
    if (a.kind == DialogAction::Cancel) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&window, &press);
        return;
    }
    if (a.kind == DialogAction::Inspect) {
        if (a.inspect) a.inspect(dlg);
        return;
    }
    if (a.kind == DialogAction::Key) {
        // The key goes to the edit named, or to the one that has the focus.
        QWidget* w = a.control ? findControl(*window.panel, a) : focusedControl(window, dlg);
        if (!w || !w->isEnabled()) return;
        w->setFocus();
        const bool ctrl = a.value == int(DialogKey::First) || a.value == int(DialogKey::Last);
        static constexpr Qt::Key kKeys[] = {Qt::Key_Up,   Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown,
                                            Qt::Key_Home, Qt::Key_End,  Qt::Key_Return};
        QKeyEvent press(QEvent::KeyPress, kKeys[std::clamp(a.value, 0, 6)],
                        ctrl ? Qt::ControlModifier : Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        return;
    }
    QWidget* w = findControl(*window.panel, a);
    if (!w || !w->isEnabled()) return;  // a user cannot reach a disabled control
    w->setFocus();
    switch (a.kind) {
        case DialogAction::Type:
            if (auto* e = qobject_cast<QLineEdit*>(w))
                e->setText(typedText(a.text));
            else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
                p->setPlainText(typedText(a.text));
            else if (auto* c = qobject_cast<QComboBox*>(w); c && c->isEditable())
                c->setEditText(typedText(a.text));
            break;
        case DialogAction::Check:
        case DialogAction::Uncheck:
            if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isEnabled())
                if (b->isChecked() != (a.kind == DialogAction::Check) || qobject_cast<QRadioButton*>(b)) b->click();
            break;
        case DialogAction::Select:
        case DialogAction::SelectTab:
            if (auto* c = qobject_cast<QComboBox*>(w))
                c->setCurrentIndex(a.value - 1);
            else if (auto* l = qobject_cast<QListWidget*>(w))
                l->setCurrentRow(a.value - 1);
            else if (auto* t = dynamic_cast<TabBox*>(w))
                t->bar->setCurrentIndex(a.value - 1);
            break;
        case DialogAction::Scroll:
            if (auto* s = qobject_cast<QScrollBar*>(w)) s->setValue(a.value);
            break;
        case DialogAction::Press:
            if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isEnabled()) b->click();
            break;
        default: break;
    }
}

}  // namespace

int QtDialogRunner::runModal(DialogRecord& dlg) {
    if (!dlg.loaded()) return DLG_FAILED;
    DialogWindowQt window(dlg);
    dlg.beginRun();
    dlg.setOpen(true);
    openDialogs()[&dlg] = &window;
    dlg.runInitCallback();
    // The callback may have set values; the widgets show them already.
    std::vector<DialogAction> actions;
    if (script) {
        script->opened.push_back(dlg.dialogId());
        if (script->next < script->runs.size() &&
            (script->runs[script->next].dialogId == 0 || script->runs[script->next].dialogId == dlg.dialogId()))
            actions = script->runs[script->next++].actions;
        QTimer::singleShot(0, &window, [&window, &dlg, actions] {
            for (const DialogAction& a : actions) {
                if (dlg.closeRequested()) return;
                actThroughWidgets(window, dlg, a);
                QApplication::processEvents();
            }
            if (!dlg.closeRequested()) actThroughWidgets(window, dlg, DialogAction::cancel());
        });
    }
    if (!dlg.closeRequested()) {
        ArrowWhileModal arrow;
        window.exec();
    }
    // A dialog whose loop ended otherwise (the program is closing) counts
    // as cancelled.
    int result = dlg.closeRequested() ? dlg.result() : DLG_IDCANCEL;
    openDialogs().erase(&dlg);
    dlg.setOpen(false);
    window.panel.reset();
    return result;
}

std::shared_ptr<QtDialogRunner> installQtDialogs() {
    auto r = std::make_shared<QtDialogRunner>();
    setDialogRunner(r);
    return r;
}

QRect dialogRoom() {
    // A desktop panel below, the window's title bar above, its frame around
    // (Qt's pixels, which grow with its scale factor as the dialogs do).
    constexpr int kPanel = 48, kTitleBar = 32, kFrame = 8;
    const ScreenSize device = screenSize();
    const double r = devicePixelsPerPixel();
    const QSize screen(int(std::floor(device.width / r)), int(std::floor(device.height / r)));
    QPoint origin(0, 0);
    if (const QScreen* s = QGuiApplication::primaryScreen()) origin = s->geometry().topLeft();
    return QRect(origin.x() + kFrame, origin.y() + kTitleBar, std::max(1, screen.width() - 2 * kFrame),
                 std::max(1, screen.height() - kTitleBar - kFrame - kPanel));
}

QImage grabDialog(DialogRecord& dlg) {
    auto it = openDialogs().find(&dlg);
    if (it == openDialogs().end()) return {};
    return it->second->grab().toImage();
}

}  // namespace platform::qt
