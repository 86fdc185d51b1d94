#include "zent/hosting/routes/Routes.h"

#include "WebRouting.h"

namespace zent::hosting {

void AddRoutes(web::Router& router, const HostServices& services,
               const std::filesystem::path& pageFolder) {
    const web::RouteContext context{services, pageFolder};
    web::AddPageRoutes(router, context);
    web::AddLogRoutes(router, context);
    web::AddHostRoutes(router, context);
    web::AddSimRoutes(router, context);
    web::AddAboutRoutes(router, context);
    web::AddImportRoutes(router, context);
    web::AddCommandRoutes(router, context);
    web::AddLearnRoutes(router, context);
    web::AddAppRoutes(router, context);
}

}  // namespace zent::hosting
