#pragma once

#include <string>
#include <string_view>

#include "BlockListener.h"
#include "ProgressBarModel.h"
#include "ProgressListener.h"

namespace brelvo {

// How far a run is: the file and block it names, and the bar. Conversions write it; the listener
// is told of every change, each step of the bar included, and is handed the state, which each
// front end words its own way. Nothing is named until the first block names its file.
// As the rewriter goes through a file, each block names the file and the block's number and
// counts its lines on the bar, a tenth of the bar for each line.
class Progress : public BlockListener {
public:
    // The bar is divided into this many steps for each block.
    static constexpr int kBlockSteps = 10;

    explicit Progress(ProgressListener* listener = nullptr) : m_listener(listener) {}

    void SetListener(ProgressListener* listener) { m_listener = listener; }

    // Whether a block (or a failure) has named a file yet; the file, as the run was given it,
    // and the number of its block, 0 for a file that failed before its first block.
    bool Named() const { return m_named; }
    const std::string& NamedFile() const { return m_namedFile; }
    std::uint64_t NamedBlock() const { return m_namedBlock; }
    const ProgressBarModel& Bar() const { return m_bar; }

    void Name(std::string_view file, std::uint64_t block);
    void SetStep(int step);
    void SetPosition(int position);
    void SetBarVisible(bool visible);
    void StepIt() {
        m_bar.StepIt();
        Notify();
    }
    // Tells the listener that the progress reached a point worth showing at once.
    void Settle();

    // A run of this many files begins: the bar is divided among them (more than 100 give a step
    // of 0, so that only blocks move it) and shown; with restartBar it starts from its minimum,
    // otherwise from where the last run left it. Each file then steps it once (StepIt).
    void RunStarted(std::size_t files, bool restartBar);
    // The file whose blocks follow, as the status text names it.
    void FileStarted(std::string_view path);
    // The file in hand failed. Where none of its blocks has named it (it failed before its first
    // block, on opening say), it is named now, as block 0: beside the error box, the window must
    // name the file that failed, not the one before it.
    void FileFailed();
    void BlockStarted(std::uint64_t number) override;
    void LineRead() override { StepIt(); }
    void BlockEnded() override { SetBarVisible(false); }

private:
    void Notify() {
        if (m_listener != nullptr) {
            m_listener->ProgressChanged(*this);
        }
    }

    ProgressListener* m_listener;
    bool m_named = false;
    std::string m_namedFile;
    std::uint64_t m_namedBlock = 0;
    std::string m_file;
    bool m_fileNamed = false;  // the file in hand has been named
    ProgressBarModel m_bar;
};

}  // namespace brelvo
