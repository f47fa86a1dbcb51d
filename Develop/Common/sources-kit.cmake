# UI kit: language tool, ini lines, input rules, text formats, process tools, links and
# downloader, animations, crop geometry, watermark text.
list(APPEND OV_COMMON_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/Kit/OvWordingParser.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/Kit/OvWordingParser.h
  ${CMAKE_CURRENT_SOURCE_DIR}/Kit/OvLanguageTool.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/Kit/OvLanguageTool.h
  ${CMAKE_CURRENT_SOURCE_DIR}/Kit/OvFunctionIni.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/Kit/OvFunctionIni.h
  ${CMAKE_CURRENT_SOURCE_DIR}/Kit/OvLimitChar.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/Kit/OvLimitChar.h
  ${CMAKE_CURRENT_SOURCE_DIR}/Kit/OvDataTransformTool.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/Kit/OvDataTransformTool.h
  ${CMAKE_CURRENT_SOURCE_DIR}/Kit/OvPhoneNumberMatch.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/Kit/OvPhoneNumberMatch.h
  ${CMAKE_CURRENT_SOURCE_DIR}/Kit/OvProcessStatus.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/Kit/OvProcessStatus.h
  ${CMAKE_CURRENT_SOURCE_DIR}/Kit/OvLaunchAppTool.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/Kit/OvLaunchAppTool.h
  ${CMAKE_CURRENT_SOURCE_DIR}/Kit/OvCheckPdfReader.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/Kit/OvCheckPdfReader.h
  ${CMAKE_CURRENT_SOURCE_DIR}/Kit/OvNotificationService.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/Kit/OvNotificationService.h
  ${CMAKE_CURRENT_SOURCE_DIR}/Kit/OvRegExpTools.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/Kit/OvRegExpTools.h
  ${CMAKE_CURRENT_SOURCE_DIR}/Kit/OvDownloadFileName.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/Kit/OvDownloadFileName.h
  ${CMAKE_CURRENT_SOURCE_DIR}/Kit/OvHttpDownLoad.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/Kit/OvHttpDownLoad.h
  ${CMAKE_CURRENT_SOURCE_DIR}/Kit/OvReCutImage.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/Kit/OvReCutImage.h
  ${CMAKE_CURRENT_SOURCE_DIR}/Kit/OvCropPlacement.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/Kit/OvCropPlacement.h
)
list(APPEND OV_COMMON_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/Kit/OvAnimationType.h
  ${CMAKE_CURRENT_SOURCE_DIR}/Kit/OvAnimationFinishedEvent.h
  ${CMAKE_CURRENT_SOURCE_DIR}/Kit/OvPropertyAnimation.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/Kit/OvPropertyAnimation.h
  ${CMAKE_CURRENT_SOURCE_DIR}/Kit/OvImageWidget.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/Kit/OvImageWidget.h
  ${CMAKE_CURRENT_SOURCE_DIR}/Kit/OvAnimationTool.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/Kit/OvAnimationTool.h
  ${CMAKE_CURRENT_SOURCE_DIR}/Kit/OvFormWatercolour.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/Kit/OvFormWatercolour.h
  ${CMAKE_CURRENT_SOURCE_DIR}/Kit/OvTextLayoutSize.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/Kit/OvTextLayoutSize.h
)
