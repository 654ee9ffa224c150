// Reading aloud: the speaker button in the board's top right corner, above the
// picture's cord, and the question and its answers sent to the speaker.
#include "pupil/PupilWindow.h"
#include "pupil/PlayArea.h"
#include "pupil/Speaker.h"
#include "scene/VlmUtils.h"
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

// A loudspeaker with two sound waves, drawn in chalk at Scale times its size.
QPixmap SpeakerPicture(const QColor &Chalk, qreal Scale)
{
    const int side = qRound(SpeakerIconSize * Scale);
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(Scale, Scale);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Chalk);
    const QPointF cone[] = {{2, 7}, {6, 7}, {11, 2.5}, {11, 17.5}, {6, 13}, {2, 13}};
    painter.drawPolygon(cone, std::size(cone));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Chalk, 1.6, Qt::SolidLine, Qt::RoundCap));
    constexpr int WaveSpan = 100 * 16; // degrees in sixteenths, centred on the right
    painter.drawArc(QRectF(7, 6, 8, 8), -WaveSpan / 2, WaveSpan);
    painter.drawArc(QRectF(5, 3, 14, 14), -WaveSpan / 2, WaveSpan);
    painter.end();
    return pixmap;
}

// Disabled, the speaker is faint chalk, as if half wiped off.
QIcon SpeakerIcon(qreal Scale)
{
    QIcon icon(SpeakerPicture(ChalkColor, Scale));
    QColor faint = ChalkColor;
    faint.setAlpha(DisabledChalkAlpha);
    icon.addPixmap(SpeakerPicture(faint, Scale), QIcon::Disabled);
    return icon;
}

// Flat on the board; a chalk outline under the pointer instead of the style's
// white panel, on which the chalk speaker would hardly show.
const QString SpeakButtonStyle = QStringLiteral(
    "QToolButton { border: none; background: transparent; }"
    "QToolButton:hover { border: 1px solid rgba(207, 225, 242, 160); border-radius: 4px; }"
    "QToolButton:pressed { background: rgba(207, 225, 242, 50); }");

} // namespace

void PupilWindow::CreateSpeakButton()
{
    speakButton = new QToolButton(playArea);
    speakButton->setObjectName(QStringLiteral("speakButton"));
    speakButton->setAutoRaise(true);
    speakButton->setFocusPolicy(Qt::NoFocus); // the keys stay with the window
    speakButton->setCursor(Qt::PointingHandCursor);
    speakButton->hide();
    PlaceSpeakButton();
    connect(speakButton, &QToolButton::clicked, this, &PupilWindow::speakClicked);
    UpdateSpeakButton();
}

void PupilWindow::PlaceSpeakButton()
{
    if (!speakButton)
        return;
    // Its look and icon are made when it first shows, not while the first window opens.
    if (speakButton->isHidden() && speakButton->icon().isNull())
        return;
    const QRect corner(SceneWidth - SpeakButtonInset - SpeakButtonSize, SpeakButtonInset, SpeakButtonSize,
                       SpeakButtonSize);
    speakButton->setGeometry(playArea->WidgetRect(corner));
    // Drawn afresh at the scene's scale, so that it stays as sharp as the scene.
    const qreal scale = playArea->Scale();
    const int iconSide = qRound(SpeakerIconSize * scale);
    if (speakButton->iconSize().width() != iconSide || speakButton->icon().isNull()) {
        speakButton->setIcon(SpeakerIcon(scale));
        speakButton->setIconSize(QSize(iconSide, iconSide));
    }
}

// Not while an answer's feedback or the right card of learning mode is shown.
bool PupilWindow::QuestionAwaitsAnswer() const
{
    return FTask.Playing() && !FTask.InFeedback() && !FTask.ShowingRight();
}

void PupilWindow::SetSpeaker(std::unique_ptr<Speaker> Speaker)
{
    if (FSpeaker)
        FSpeaker->Stop();
    FSpeaker = std::move(Speaker);
    FSpeakerPrepared = false;
    if (FSpeaker)
        connect(FSpeaker.get(), &Speaker::AvailabilityChanged, this, &PupilWindow::SpeakerAvailabilityChanged);
    UpdateSpeakButton();
}

void PupilWindow::UpdateSpeakButton()
{
    const QString unavailable = FSpeaker ? FSpeaker->Unavailable() : NoSpeakerHint;
    speakButton->setEnabled(unavailable.isEmpty());
    speakButton->setToolTip(unavailable.isEmpty() ? SpeakHint : unavailable);
}

void PupilWindow::SpeakerAvailabilityChanged()
{
    UpdateSpeakButton();
    // A question that came up while the speaker was still being found is read now.
    if (speakButton->isEnabled() && ReadsQuestionsAloud() && QuestionAwaitsAnswer())
        ReadQuestion();
}

void PupilWindow::speakClicked()
{
    if (QuestionAwaitsAnswer())
        ReadQuestion();
}

void PupilWindow::ReadQuestion()
{
    if (!FSpeaker || !FSpeaker->Unavailable().isEmpty())
        return;
    // Answers still hidden behind «Показать варианты ответа» are not given away.
    static const TStrLst NoAnswers;
    FSpeaker->Say(QuestionReading(FTask.Query().Text, FTask.AnswersShown() ? FTask.Answers() : NoAnswers));
}

void PupilWindow::ReadAnswers()
{
    if (FSpeaker && FSpeaker->Unavailable().isEmpty())
        FSpeaker->Say(AnswersReading(FTask.Answers()));
}

void PupilWindow::StopReading()
{
    if (FSpeaker)
        FSpeaker->Stop();
}

bool PupilWindow::ReadsQuestionsAloud() const
{
    return FClassroom.ReadAloud;
}

// Shown with the question on the board; the first time, the speaker starts looking
// for its voice.
void PupilWindow::ShowSpeakButton(bool Show)
{
    if (Show && FSpeaker && !FSpeakerPrepared) {
        FSpeakerPrepared = true;
        FSpeaker->Prepare();
        UpdateSpeakButton();
    }
    if (Show && speakButton->styleSheet().isEmpty())
        speakButton->setStyleSheet(SpeakButtonStyle);
    speakButton->setVisible(Show);
    if (Show)
        PlaceSpeakButton();
}
