#include "ProgressPresenter.h"

#include "ScopedFlag.h"

namespace brelvo {

void ProgressPresenter::OnCreate() {
    m_view.SetStatusLine(m_line);
    m_view.SetBar(false, ProgressBarModel().Min());
}

void ProgressPresenter::Show(const Progress& progress) {
    Draw(progress);
    const auto main = m_view.MainWindowFrame();
    const bool first = !m_placed && main.has_value();
    if (first) {
        // Until the window is on the screen its frame may be a guess: centred on the guess now,
        // and again once the window manager has framed it.
        PlaceOver(*main);
        m_placed = true;
    }
    m_view.ShowInFront();
    if (first) {
        PlaceOver(*m_view.MainWindowFrame());
    }
    m_view.Paint();
}

void ProgressPresenter::PlaceOver(const WindowPlacement::Rect& mainFrame) {
    const WindowPlacement::Rect frame = m_view.Frame();
    const WindowPlacement::Point place = WindowPlacement::CenteredOver(mainFrame, frame.width, frame.height);
    if (place != WindowPlacement::Point{frame.left, frame.top}) {
        m_view.MoveTo(place);
    }
}

void ProgressPresenter::KeepAnswering() {
    if (m_painting) {
        return;
    }
    // Answering the window system may bring a request to draw again (a close, a move): it is
    // drawn by this pass, not inside it.
    const ScopedFlag painting(m_painting);
    if (m_view.IsShown()) {
        m_view.Paint();
    }
    // Also while the window is out of sight: the main window must answer all the same.
    m_view.AnswerWindowSystem();
}

void ProgressPresenter::FilesDropped(std::vector<std::string> names) {
    if (m_dropTarget) {
        m_dropTarget(std::move(names));
    }
}

void ProgressPresenter::Draw(const Progress& progress) {
    // Until a block names a file, the design's start stays.
    if (progress.Named()) {
        std::string line = WindowDesign::StatusLine(progress.NamedFile(), progress.NamedBlock());
        if (line != m_line) {
            m_line = std::move(line);
            m_view.SetStatusLine(m_line);
        }
    }
    const ProgressBarModel& bar = progress.Bar();
    m_view.SetBar(bar.Visible(), bar.Position());
    if (m_view.IsShown()) {
        KeepAnswering();
    }
}

}  // namespace brelvo
