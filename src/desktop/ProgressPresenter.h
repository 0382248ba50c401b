#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Progress.h"
#include "ProgressListener.h"
#include "ProgressThrottle.h"
#include "ProgressView.h"
#include "WindowDesign.h"

namespace brelvo {

// What the progress window, Form2, shows and when, whatever toolkit draws it: the status text's
// one line ("Labl1" until the first block names its file), the bar as the progress has it, drawn
// at once while a run keeps the event loop busy but no more often than the design's redraw
// interval (settled points always), centred over the main window at its first showing and left
// where the user puts it afterwards. Each front end's progress window owns one, implements
// ProgressView and passes the progress it is told of on to it.
class ProgressPresenter : public ProgressListener {
public:
    using DropTarget = std::function<void(std::vector<std::string> names)>;

    explicit ProgressPresenter(ProgressView& view) : m_view(view) {}

    // The window and its controls exist: they show the design's start, the bar hidden.
    void OnCreate();

    // Every change of the progress; drawn through the throttle.
    void ProgressChanged(const Progress& progress) override { m_throttle.ProgressChanged(progress); }
    void ProgressSettled(const Progress& progress) override { m_throttle.ProgressSettled(progress); }

    // A run starts: the window comes up in front, placed, and fully drawn before any work.
    void Show(const Progress& progress);
    void Hide() { m_view.Hide(); }
    bool Shown() const { return m_view.IsShown(); }
    // The user asks to close the window, which only hides it: true when it may hide now. While
    // the window is being drawn from inside a run, it stays until the run ends.
    bool CloseQuery() const { return !m_painting; }
    // The run waits for the disk (a flush can take seconds on a USB stick or a network share):
    // the window is drawn and the window system answered, as between blocks, so that neither
    // window stops answering. What arrives meanwhile waits for the run as it does while the
    // window is drawn; keys and clicks stay queued, so no run starts from here.
    void KeepAnswering();

    // Files dropped on the window go where the main window's drops go.
    void SetDropTarget(DropTarget target) { m_dropTarget = std::move(target); }
    void FilesDropped(std::vector<std::string> names);

private:
    // The throttle's target: draws what it is passed.
    class Drawing : public ProgressListener {
    public:
        explicit Drawing(ProgressPresenter& presenter) : m_presenter(presenter) {}
        void ProgressChanged(const Progress& progress) override { m_presenter.Draw(progress); }
        void ProgressSettled(const Progress& progress) override { m_presenter.Draw(progress); }

    private:
        ProgressPresenter& m_presenter;
    };

    void Draw(const Progress& progress);
    void PlaceOver(const WindowPlacement::Rect& mainFrame);

    ProgressView& m_view;
    Drawing m_drawing{*this};
    ProgressThrottle m_throttle{m_drawing, WindowDesign::kRedrawInterval};
    DropTarget m_dropTarget;
    std::string m_line = WindowDesign::Progress::kLabel1Start;
    bool m_placed = false;
    bool m_painting = false;
};

}  // namespace brelvo
