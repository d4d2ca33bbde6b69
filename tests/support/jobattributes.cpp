/*
 * Asks the print scheduler over IPP for three attributes of one job and copies them into a plain
 * struct. A refusal or a missing reply fills the failure text instead and leaves the attributes at
 * their defaults.
 */
#include "jobattributes.h"

#include <QByteArray>

#include <cups/cups.h>

#include <iterator>

SchedulerJob schedulerJob(int id)
{
    SchedulerJob job;
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const QByteArray uri = "ipp://localhost/jobs/" + QByteArray::number(id);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    const char *const wanted[] = {"copies", "media", "sides"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(std::size(wanted)), nullptr, wanted);
    // The scheduler that CUPS_SERVER names; the request is freed by it.
    ipp_t *response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/jobs/");
    // Status codes up to this one are IPP successes. A null response means no reply came, and
    // ippDelete accepts it.
    if (!response || ippGetStatusCode(response) > IPP_STATUS_OK_EVENTS_COMPLETE) {
        job.failure = QStringLiteral("the scheduler gave no attributes of job %1: %2")
                          .arg(id)
                          .arg(QString::fromUtf8(cupsLastErrorString()));
        ippDelete(response);
        return job;
    }
    if (ipp_attribute_t *copies = ippFindAttribute(response, "copies", IPP_TAG_INTEGER))
        job.copies = ippGetInteger(copies, 0);
    // Looked up with any value tag, since IPP allows media as a keyword or a name.
    if (ipp_attribute_t *media = ippFindAttribute(response, "media", IPP_TAG_ZERO))
        job.media = QString::fromUtf8(ippGetString(media, 0, nullptr));
    if (ipp_attribute_t *sides = ippFindAttribute(response, "sides", IPP_TAG_ZERO))
        job.sides = QString::fromUtf8(ippGetString(sides, 0, nullptr));
    // The response owns the strings read above, so they are copied into the job before it goes.
    ippDelete(response);
    return job;
}
