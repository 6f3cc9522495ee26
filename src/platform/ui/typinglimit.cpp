#include "platform/ui/typinglimit.h"

#include <algorithm>
#include <QLineEdit>
#include <QValidator>

namespace tds::ui {

namespace {

// Sees every change of the box's text before it is shown. A change the user
// made (the box's undo history holds it, so the box reports itself modified)
// may not make the text longer than the limit or than the text was before;
// what goes beyond is cut from the end of the inserted text, as Qt's own
// limit does. A text set by the program (which clears the history) passes
// whole.
class TypingLimit : public QValidator {
public:
    TypingLimit(QLineEdit* box, int length) : QValidator(box), box_(box), limit_(length), before_(box->text()) {}

    void setLimit(int length) { limit_ = length; }
    int limit() const { return limit_; }

    State validate(QString& input, int& pos) const override {
        const int allowed = std::max<int>(limit_, int(before_.size()));
        if (limit_ > 0 && box_->isModified() && input.size() > allowed) {
            const int excess = int(input.size()) - allowed;
            if (pos >= excess) {
                QString cut = input;
                cut.remove(pos - excess, excess);
                // Nothing of the insertion left: refused, the box stays as it was.
                if (cut == before_) return Invalid;
                input = cut;
                pos -= excess;
            }
        }
        before_ = input;
        return Acceptable;
    }

private:
    QLineEdit* box_;
    int limit_;
    mutable QString before_;   // the box's text as last accepted
};

TypingLimit* limiterOf(const QLineEdit* box) {
    return box ? dynamic_cast<TypingLimit*>(const_cast<QValidator*>(box->validator())) : nullptr;
}

} // namespace

void setTypingLimit(QLineEdit* box, int length) {
    if (!box) return;
    length = std::max(length, 0);
    if (TypingLimit* l = limiterOf(box)) {
        l->setLimit(length);
        return;
    }
    if (length == 0) return;
    box->setValidator(new TypingLimit(box, length));
}

int typingLimit(const QLineEdit* box) {
    const TypingLimit* l = limiterOf(box);
    return l ? l->limit() : 0;
}

} // namespace tds::ui
