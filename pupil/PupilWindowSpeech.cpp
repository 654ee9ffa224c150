// Reading aloud: the speaker button in the board's top right corner, above the
// picture's cord, and the question and its answers sent to the speaker.
#include "pupil/PupilWindow.h"
#include "pupil/PlayArea.h"
#include "pupil/Speaker.h"
#include "scene/QuestionScene.h"
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace {

// The board's top right corner is chalkboard at every layout: the pin hangs the
// picture's sheet at least 100 pixels further left, and its cord reaches the
// right edge only at the sheet's top, 57 pixels down.
constexpr int SpeakButtonSize = 28;
constexpr int SpeakButtonInset = 12; // from the play area's top and right edges
constexpr int SpeakerIconSize = 20;
const QColor ChalkColor(207, 225, 242);
constexpr int DisabledChalkAlpha = 80;

const QString SpeakHint = QStringLiteral("Прочитать вопрос вслух (F5)");
const QString NoSpeakerHint = QStringLiteral("Чтение вслух недоступно.");

// A loudspeaker with two sound waves, drawn in chalk at scale times its size.
QPixmap speakerPicture(const QColor &chalk, qreal scale)
{
    const int side = qRound(SpeakerIconSize * scale);
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    painter.setPen(Qt::NoPen);
    painter.setBrush(chalk);
    const QPointF cone[] = {{2, 7}, {6, 7}, {11, 2.5}, {11, 17.5}, {6, 13}, {2, 13}};
    painter.drawPolygon(cone, std::size(cone));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(chalk, 1.6, Qt::SolidLine, Qt::RoundCap));
    constexpr int WaveSpan = 100 * 16; // degrees in sixteenths, centred on the right
    painter.drawArc(QRectF(7, 6, 8, 8), -WaveSpan / 2, WaveSpan);
    painter.drawArc(QRectF(5, 3, 14, 14), -WaveSpan / 2, WaveSpan);
    painter.end();
    return pixmap;
}

// Disabled, the speaker is faint chalk, as if half wiped off.
QIcon speakerIcon(qreal scale)
{
    QIcon icon(speakerPicture(ChalkColor, scale));
    QColor faint = ChalkColor;
    faint.setAlpha(DisabledChalkAlpha);
    icon.addPixmap(speakerPicture(faint, scale), QIcon::Disabled);
    return icon;
}

// Flat on the board; a chalk outline under the pointer instead of the style's
// white panel, on which the chalk speaker would hardly show.
const QString SpeakButtonStyle = QStringLiteral(
    "QToolButton { border: none; background: transparent; }"
    "QToolButton:hover { border: 1px solid rgba(207, 225, 242, 160); border-radius: 4px; }"
    "QToolButton:pressed { background: rgba(207, 225, 242, 50); }");

} // namespace

void PupilWindow::createSpeakButton()
{
    speakButton = new QToolButton(playArea);
    speakButton->setObjectName(QStringLiteral("speakButton"));
    speakButton->setAutoRaise(true);
    speakButton->setFocusPolicy(Qt::NoFocus); // the keys stay with the window
    speakButton->setAccessibleName(QStringLiteral("Прочитать вопрос вслух"));
    speakButton->setCursor(Qt::PointingHandCursor);
    speakButton->hide();
    placeSpeakButton();
    connect(speakButton, &QToolButton::clicked, this, &PupilWindow::speakClicked);
    updateSpeakButton();
}

void PupilWindow::placeSpeakButton()
{
    if (!speakButton)
        return;
    // Its look and icon are made when it first shows, not while the first window opens.
    if (speakButton->isHidden() && speakButton->icon().isNull())
        return;
    const QRect corner(SceneWidth - SpeakButtonInset - SpeakButtonSize, SpeakButtonInset, SpeakButtonSize,
                       SpeakButtonSize);
    speakButton->setGeometry(playArea->widgetRect(corner));
    // Drawn afresh at the scene's scale, so that it stays as sharp as the scene.
    const qreal scale = playArea->scale();
    const int iconSide = qRound(SpeakerIconSize * scale);
    if (speakButton->iconSize().width() != iconSide || speakButton->icon().isNull()) {
        speakButton->setIcon(speakerIcon(scale));
        speakButton->setIconSize(QSize(iconSide, iconSide));
    }
}

// Not while an answer's feedback or the right card of learning mode is shown.
bool PupilWindow::questionAwaitsAnswer() const
{
    return m_task.playing() && !m_task.inFeedback() && !m_task.showingRight();
}

void PupilWindow::setSpeaker(std::unique_ptr<Speaker> speaker)
{
    if (m_speaker)
        m_speaker->stop();
    m_speaker = std::move(speaker);
    m_speakerPrepared = false;
    if (m_speaker)
        connect(m_speaker.get(), &Speaker::availabilityChanged, this, &PupilWindow::speakerAvailabilityChanged);
    updateSpeakButton();
}

void PupilWindow::updateSpeakButton()
{
    const QString unavailable = m_speaker ? m_speaker->unavailable() : NoSpeakerHint;
    speakButton->setEnabled(unavailable.isEmpty());
    speakButton->setToolTip(unavailable.isEmpty() ? SpeakHint : unavailable);
}

void PupilWindow::speakerAvailabilityChanged()
{
    updateSpeakButton();
    // A question that came up while the speaker was still being found is read now.
    if (speakButton->isEnabled() && readsQuestionsAloud() && questionAwaitsAnswer())
        readQuestion();
}

void PupilWindow::speakClicked()
{
    if (questionAwaitsAnswer())
        readQuestion();
}

void PupilWindow::readQuestion()
{
    if (!m_speaker || !m_speaker->unavailable().isEmpty())
        return;
    // Answers still hidden behind «Показать варианты ответа» are not given away.
    static const QStringList NoAnswers;
    m_speaker->say(questionReading(m_task.question().text, m_task.answersShown() ? m_task.answers() : NoAnswers));
}

void PupilWindow::readAnswers()
{
    if (m_speaker && m_speaker->unavailable().isEmpty())
        m_speaker->say(answersReading(m_task.answers()));
}

void PupilWindow::stopReading()
{
    if (m_speaker)
        m_speaker->stop();
}

bool PupilWindow::readsQuestionsAloud() const
{
    return m_classroom.readAloud;
}

// Shown with the question on the board; the first time, the speaker starts looking
// for its voice.
void PupilWindow::showSpeakButton(bool show)
{
    if (show && m_speaker && !m_speakerPrepared) {
        m_speakerPrepared = true;
        m_speaker->prepare();
        updateSpeakButton();
    }
    if (show && speakButton->styleSheet().isEmpty())
        speakButton->setStyleSheet(SpeakButtonStyle);
    speakButton->setVisible(show);
    if (show)
        placeSpeakButton();
}
